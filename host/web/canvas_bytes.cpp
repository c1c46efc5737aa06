#include "host/web/canvas_bytes.h"

#include <wasm_simd128.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace host::web {
namespace {

// In memory a Pixel (0xAARRGGBB, little-endian) is B, G, R, A; the canvas wants R, G, B, A.
constexpr std::uint32_t canvas_word(Pixel p) {
  return (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
}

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

// Whether the first n pixels of two rows are the same, sixteen at a time; the rest is left to
// the caller's own comparison.
bool same_sixteens(const Pixel* a, const Pixel* b, std::size_t n) {
  for (std::size_t x = 0; x + 16 <= n; x += 16) {
    v128_t d = wasm_v128_xor(wasm_v128_load(a + x), wasm_v128_load(b + x));
    d = wasm_v128_or(d, wasm_v128_xor(wasm_v128_load(a + x + 4), wasm_v128_load(b + x + 4)));
    d = wasm_v128_or(d, wasm_v128_xor(wasm_v128_load(a + x + 8), wasm_v128_load(b + x + 8)));
    d = wasm_v128_or(d, wasm_v128_xor(wasm_v128_load(a + x + 12), wasm_v128_load(b + x + 12)));
    if (wasm_v128_any_true(d)) return false;
  }
  return true;
}

// Writes the pixels of `panel` that differ from `shown`, or all of them, and makes `shown` the
// panel.
template <int Z>
void write_changes(const Image& panel, Image& shown, bool all, std::uint32_t* out) {
  const auto width = static_cast<std::size_t>(panel.width);
  const std::size_t row = width * Z;
  for (int y = 0; y < panel.height; ++y, out += row * Z) {
    const Pixel* from = panel.row(y);
    Pixel* was = shown.row(y);
    std::size_t x = all || !same_sixteens(from, was, width) ? 0 : width / 16 * 16;
    for (; x + 4 <= width; x += 4) {
      const v128_t four = wasm_v128_load(from + x);
      if (!all && !wasm_v128_any_true(wasm_v128_xor(four, wasm_v128_load(was + x)))) continue;
      wasm_v128_store(was + x, four);
      zoom_four<Z>(four, out + x * Z, row, std::make_index_sequence<Z>());
    }
    for (; x < width; ++x) {
      if (!all && from[x] == was[x]) continue;
      was[x] = from[x];
      for (int k = 0; k < Z; ++k) {
        for (int i = 0; i < Z; ++i) out[k * row + x * Z + i] = canvas_word(from[x]);
      }
    }
  }
}

// Below 1x: each canvas pixel the mean of the D x D panel pixels it covers, their colours weighted
// by how opaque each is (so a gauge's edge does not darken into what lies beside it). A band of
// D rows is written again only where one of its rows changed.
void write_shrunk(const Image& panel, Image& shown, bool all, int d, std::uint32_t* out) {
  const int width = canvas_side(panel.width, {1, d});
  const auto row_bytes = static_cast<std::size_t>(panel.width) * sizeof(Pixel);
  for (int top = 0; top < panel.height; top += d, out += width) {
    const int bottom = std::min(top + d, panel.height);
    bool changed = all;
    for (int y = top; y < bottom && !changed; ++y) {
      changed = std::memcmp(panel.row(y), shown.row(y), row_bytes) != 0;
    }
    if (!changed) continue;
    for (int y = top; y < bottom; ++y) std::memcpy(shown.row(y), panel.row(y), row_bytes);
    for (int left = 0, x_out = 0; left < panel.width; left += d, ++x_out) {
      const int right = std::min(left + d, panel.width);
      std::uint32_t a = 0, r = 0, g = 0, b = 0;
      for (int y = top; y < bottom; ++y) {
        for (const Pixel* p = panel.row(y) + left; p < panel.row(y) + right; ++p) {
          const std::uint32_t alpha = *p >> 24;
          a += alpha;
          r += red(*p) * alpha;
          g += green(*p) * alpha;
          b += blue(*p) * alpha;
        }
      }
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

const std::uint32_t* CanvasBytes::show(const Image& panel, Zoom zoom) {
  const bool all = zoom != zoom_ || panel.width != shown_.width || panel.height != shown_.height;
  if (all) {
    zoom_ = zoom;
    shown_ = Image(panel.width, panel.height);
    rgba_.resize(static_cast<std::size_t>(canvas_side(panel.width, zoom)) *
                 static_cast<std::size_t>(canvas_side(panel.height, zoom)));
  }
  if (zoom.down > 1) {
    write_shrunk(panel, shown_, all, zoom.down, rgba_.data());
    return rgba_.data();
  }
  switch (zoom.up) {
    case 1:
      write_changes<1>(panel, shown_, all, rgba_.data());
      break;
    case 2:
      write_changes<2>(panel, shown_, all, rgba_.data());
      break;
    case 3:
      write_changes<3>(panel, shown_, all, rgba_.data());
      break;
    default:
      write_changes<4>(panel, shown_, all, rgba_.data());
      break;
  }
  return rgba_.data();
}

}  // namespace host::web
