#include "host/web/canvas_bytes.h"

#include <wasm_simd128.h>

#include <cstddef>
#include <cstring>
#include <utility>

namespace host::web {
namespace {

// In memory a Pixel (0xAARRGGBB, little-endian) is B, G, R, A; the canvas wants R, G, B, A.
constexpr std::uint32_t canvas_word(Pixel p) {
  return (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
}

// Four pixels zoomed Z times across fill Z vectors; byte `lane` of vector `part` comes from
// this byte of the four: output pixel q shows input pixel q / Z, its bytes in the canvas's order.
template <int Z>
constexpr int zoomed_lane(int part, int lane) {
  constexpr int order[4] = {2, 1, 0, 3};
  return (part * 4 + lane / 4) / Z * 4 + order[lane % 4];
}

using Bytes = std::uint8_t __attribute__((vector_size(16)));

template <int Z, int Part, std::size_t... Lane>
v128_t zoomed_part(v128_t four, std::index_sequence<Lane...>) {
  const auto bytes = __builtin_bit_cast(Bytes, four);
  return __builtin_bit_cast(v128_t,
                            __builtin_shufflevector(bytes, bytes, zoomed_lane<Z>(Part, Lane)...));
}

template <int Z, std::size_t... Part>
void zoom_four(const Pixel* from, std::uint32_t* out, std::index_sequence<Part...>) {
  const v128_t four = wasm_v128_load(from);
  (wasm_v128_store(out + Part * 4, zoomed_part<Z, Part>(four, std::make_index_sequence<16>())),
   ...);
}

// Each source row zoomed across once, then copied down onto the rows that repeat it.
template <int Z>
void zoom_picture(const Image& picture, std::vector<std::uint32_t>& rgba) {
  const auto width = static_cast<std::size_t>(picture.width);
  const std::size_t row = width * Z;
  rgba.resize(row * static_cast<std::size_t>(picture.height) * Z);
  std::uint32_t* out = rgba.data();
  for (int y = 0; y < picture.height; ++y) {
    const Pixel* from = picture.row(y);
    std::size_t x = 0;
    for (; x + 4 <= width; x += 4) {
      zoom_four<Z>(from + x, out + x * Z, std::make_index_sequence<Z>());
    }
    for (; x < width; ++x) {
      for (int i = 0; i < Z; ++i) out[x * Z + i] = canvas_word(from[x]);
    }
    const std::uint32_t* first = out;
    out += row;
    for (int k = 1; k < Z; ++k, out += row) std::memcpy(out, first, row * sizeof(std::uint32_t));
  }
}

}  // namespace

void to_canvas_bytes(const Image& picture, int zoom, std::vector<std::uint32_t>& rgba) {
  switch (zoom) {
    case 1:
      return zoom_picture<1>(picture, rgba);
    case 2:
      return zoom_picture<2>(picture, rgba);
    case 3:
      return zoom_picture<3>(picture, rgba);
    default:
      return zoom_picture<4>(picture, rgba);
  }
}

}  // namespace host::web
