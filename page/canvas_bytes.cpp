#include "page/canvas_bytes.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include <algorithm>
#include <cstddef>
#include <utility>

namespace host::web {
namespace {

// In memory a Pixel (0xAARRGGBB, little-endian) is B, G, R, A; the canvas wants R, G, B, A.
constexpr std::uint32_t canvas_word(Pixel p) {
  return (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
}

#if defined(__wasm_simd128__)
// Four pixels zoomed Z times across fill Z vectors. Byte `lane` of vector `part` is this byte
// of the four: output pixel q shows input pixel q / Z, its bytes in the canvas's order.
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

// Four pixels onto the Z rows, `row` words apart, that repeat their source row.
template <int Z, std::size_t... Part>
void zoom_four(v128_t four, std::uint32_t* out, std::size_t row, std::index_sequence<Part...>) {
  const v128_t parts[Z] = {zoomed_part<Z, Part>(four, std::make_index_sequence<16>())...};
  for (int k = 0; k < Z; ++k, out += row) {
    for (int part = 0; part < Z; ++part) wasm_v128_store(out + part * 4, parts[part]);
  }
}
#endif

// The pixels of `part` of the panel (on it) onto the canvas, each Z times across and down.
template <int Z>
void write_zoomed(const Image& panel, const ImageRect& part, std::uint32_t* canvas) {
  const std::size_t row = static_cast<std::size_t>(panel.width) * Z;
  const auto left = static_cast<std::size_t>(part.x);
  const auto width = static_cast<std::size_t>(part.width);
  for (auto y = static_cast<int>(part.y); y < part.y + part.height; ++y) {
    const Pixel* from = panel.row(y) + left;
    std::uint32_t* out = canvas + static_cast<std::size_t>(y) * Z * row + left * Z;
    std::size_t x = 0;
#if defined(__wasm_simd128__)
    for (; x + 4 <= width; x += 4) {
      zoom_four<Z>(wasm_v128_load(from + x), out + x * Z, row, std::make_index_sequence<Z>());
    }
#endif
    for (; x < width; ++x) {
      for (std::size_t k = 0; k < Z; ++k) {
        for (std::size_t i = 0; i < Z; ++i) out[k * row + x * Z + i] = canvas_word(from[x]);
      }
    }
  }
}

// Below 1x, the canvas pixels of `cells`: each the mean of the D x D panel pixels it covers,
// their colours weighted by how opaque each is (so a gauge's edge does not darken into what lies
// beside it).
void write_shrunk(const Image& panel, int d, const ImageRect& cells, std::uint32_t* canvas) {
  const auto width = static_cast<std::size_t>(canvas_side(panel.width, {1, d}));
  for (auto y_out = static_cast<int>(cells.y); y_out < cells.y + cells.height; ++y_out) {
    const int top = y_out * d;
    const int bottom = std::min(top + d, panel.height);
    std::uint32_t* out = canvas + static_cast<std::size_t>(y_out) * width;
    for (auto x_out = static_cast<int>(cells.x); x_out < cells.x + cells.width; ++x_out) {
      const int left = x_out * d;
      const int right = std::min(left + d, panel.width);
      std::uint32_t a = 0, r = 0, g = 0, b = 0;
#if defined(__wasm_simd128__)
      // The same sums, a pixel's four at once: lanes B, G, R each times alpha, and alpha.
      const v128_t one = wasm_i32x4_splat(1);
      v128_t sums = wasm_i32x4_splat(0);
      for (int y = top; y < bottom; ++y) {
        for (const Pixel* p = panel.row(y) + left; p < panel.row(y) + right; ++p) {
          const v128_t lanes =
              wasm_u32x4_extend_low_u16x8(wasm_u16x8_extend_low_u8x16(wasm_v128_load32_splat(p)));
          sums = wasm_i32x4_add(sums,
                                wasm_i32x4_mul(lanes, wasm_i32x4_shuffle(lanes, one, 3, 3, 3, 4)));
        }
      }
      b = static_cast<std::uint32_t>(wasm_i32x4_extract_lane(sums, 0));
      g = static_cast<std::uint32_t>(wasm_i32x4_extract_lane(sums, 1));
      r = static_cast<std::uint32_t>(wasm_i32x4_extract_lane(sums, 2));
      a = static_cast<std::uint32_t>(wasm_i32x4_extract_lane(sums, 3));
#else
      for (int y = top; y < bottom; ++y) {
        for (const Pixel* p = panel.row(y) + left; p < panel.row(y) + right; ++p) {
          const std::uint32_t alpha = *p >> 24;
          a += alpha;
          r += red(*p) * alpha;
          g += green(*p) * alpha;
          b += blue(*p) * alpha;
        }
      }
#endif
      const auto n = static_cast<std::uint32_t>((bottom - top) * (right - left));
      const auto mean = [a](std::uint32_t sum) { return a == 0 ? 0 : (sum + a / 2) / a; };
      const Pixel p = (a + n / 2) / n << 24 | (rgb(mean(r), mean(g), mean(b)) & 0xFFFFFFu);
      out[x_out] = canvas_word(p);
    }
  }
}

}  // namespace

int canvas_side(int panel_side, Zoom zoom) {
  return zoom.down > 1 ? (panel_side + zoom.down - 1) / zoom.down : panel_side * zoom.up;
}

ImageRect canvas_part(const ImageRect& part, Zoom zoom, int panel_width, int panel_height) {
  const ImageRect on = clipped(part, panel_width, panel_height);
  if (on.empty()) return {};
  if (zoom.down > 1) {
    const long long d = zoom.down;
    const long long left = on.x / d, top = on.y / d;
    return {left, top, (on.x + on.width + d - 1) / d - left, (on.y + on.height + d - 1) / d - top};
  }
  const long long z = zoom.up;
  return {on.x * z, on.y * z, on.width * z, on.height * z};
}

const std::uint32_t* CanvasBytes::show(const Image& panel, Zoom zoom, const ImageRect& changed) {
  const bool all = zoom != zoom_ || panel.width != width_ || panel.height != height_;
  if (all) {
    zoom_ = zoom;
    width_ = panel.width;
    height_ = panel.height;
    written_ = {};  // that was written on a canvas of another size or zoom
    rgba_.assign(static_cast<std::size_t>(canvas_side(panel.width, zoom)) *
                     static_cast<std::size_t>(canvas_side(panel.height, zoom)),
                 0);
  }
  const ImageRect part = clipped(all ? ImageRect{0, 0, panel.width, panel.height} : changed,
                                 panel.width, panel.height);
  const ImageRect out = canvas_part(part, zoom, panel.width, panel.height);
  if (out.empty()) return rgba_.data();
  written_ = joined(written_, out);
  if (zoom.down > 1) {
    write_shrunk(panel, zoom.down, out, rgba_.data());
    return rgba_.data();
  }
  switch (zoom.up) {
    case 1:
      write_zoomed<1>(panel, part, rgba_.data());
      break;
    case 2:
      write_zoomed<2>(panel, part, rgba_.data());
      break;
    case 3:
      write_zoomed<3>(panel, part, rgba_.data());
      break;
    default:
      write_zoomed<4>(panel, part, rgba_.data());
      break;
  }
  return rgba_.data();
}

ImageRect CanvasBytes::take_written() {
  return std::exchange(written_, {});
}

}  // namespace host::web
