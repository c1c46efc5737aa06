#include "host/core/compositor.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace host {
namespace {

// Rows of many short spans: one pass that keeps the canvas under pure black, which the compiler
// turns into vector selects, costs less than a copy per span.
constexpr std::ptrdiff_t MANY_RUNS = 8;
constexpr Pixel COLOUR_BITS = 0x00FFFFFFu;  // pure black is see-through in a sprite
constexpr Pixel ANY_BIT = ~NOTHING;         // only NOTHING is in a picture

// Copies the pixels of `from` whose bits under `mask` are not all zero, keeping the canvas under
// the others.
void blend(Pixel* __restrict to, const Pixel* __restrict from, std::int32_t n, Pixel mask) {
  for (std::int32_t i = 0; i < n; ++i) {
    const Pixel p = from[i];
    to[i] = (p & mask) != 0 ? p : to[i];
  }
}

// Nearest-neighbour stepping without a division per pixel: position i of a side drawn `side`
// long from a source `source_side` long shows source pixel i * source_side / side, kept as a
// quotient and a remainder.
struct Stepper {
  long long source;
  long long remainder;
  long long whole;
  long long part;
  long long side;
  Stepper(long long first, long long source_side, long long drawn_side)
      : source(first * source_side / drawn_side),
        remainder(first * source_side % drawn_side),
        whole(source_side / drawn_side),
        part(source_side % drawn_side),
        side(drawn_side) {}
  void next() {
    source += whole;
    remainder += part;
    if (remainder >= side) {
      remainder -= side;
      ++source;
    }
  }
};

// Pixel i of `to` shows pixel (first + i) / 2 of `from`, for i below n.
void double_pixels(Pixel* __restrict to, const Pixel* __restrict from, long long first,
                   std::int32_t n) {
  from += first / 2;
  std::int32_t i = 0;
  if (first % 2 != 0 && n > 0) to[i++] = *from++;
  for (; i + 1 < n; i += 2, ++from) to[i] = to[i + 1] = *from;
  if (i < n) to[i] = *from;
}

}  // namespace

void draw_sprite(Image& canvas, const Sprite& sprite, long long x, long long y, bool transparent) {
  const Image& image = sprite.image;
  // The part of the sprite that lands on the canvas, in sprite coordinates.
  const long long left = std::max(0LL, -x);
  const long long top = std::max(0LL, -y);
  const long long right = std::min<long long>(image.width, canvas.width - x);
  const long long bottom = std::min<long long>(image.height, canvas.height - y);
  if (left >= right || top >= bottom) return;

  const auto l = static_cast<std::int32_t>(left);
  const auto r = static_cast<std::int32_t>(right);
  for (auto sy = static_cast<int>(top); sy < bottom; ++sy) {
    const Pixel* from = image.row(sy);
    Pixel* to = canvas.row(static_cast<int>(y + sy));
    auto copy = [&](std::int32_t a, std::int32_t b) {
      std::memcpy(to + (x + a), from + a, static_cast<std::size_t>(b - a) * sizeof(Pixel));
    };
    if (!transparent) {
      copy(l, r);
      continue;
    }
    const Run* run = sprite.runs.data() + sprite.row_runs[static_cast<std::size_t>(sy)];
    const Run* end = sprite.runs.data() + sprite.row_runs[static_cast<std::size_t>(sy) + 1];
    if (end - run > MANY_RUNS) {
      const std::int32_t a = std::max(run->start, l);
      const std::int32_t b = std::min((end - 1)->start + (end - 1)->length, r);
      if (a < b) blend(to + (x + a), from + a, b - a, COLOUR_BITS);
      continue;
    }
    for (; run != end; ++run) {
      const std::int32_t a = std::max(run->start, l);
      const std::int32_t b = std::min(run->start + run->length, r);
      if (a < b) copy(a, b);
    }
  }
}

void draw_scaled(Image& canvas, const Image& picture, long long x, long long y, int w, int h) {
  if (w <= 0 || h <= 0 || picture.width <= 0 || picture.height <= 0) return;
  const long long left = std::max(0LL, -x);
  const long long top = std::max(0LL, -y);
  const long long right = std::min<long long>(w, canvas.width - x);
  const long long bottom = std::min<long long>(h, canvas.height - y);
  if (left >= right || top >= bottom) return;
  const auto n = static_cast<std::int32_t>(right - left);
  // A scaled row is built once per source row and blended into every canvas row that shows it;
  // which source column each pixel shows is worked out once per draw.
  const bool scaled = w != picture.width;
  // Twice the width, the usual zoom, doubles each source pixel; otherwise each column is stepped.
  const bool doubled = w == 2LL * picture.width;
  std::vector<Pixel> line(scaled ? static_cast<std::size_t>(n) : 0);
  std::vector<std::int32_t> columns(scaled && !doubled ? line.size() : 0);
  if (!columns.empty()) {
    Stepper column(left, picture.width, w);
    for (std::int32_t& c : columns) {
      c = static_cast<std::int32_t>(column.source);
      column.next();
    }
  }
  long long line_source = -1;
  Stepper row(top, picture.height, h);
  for (long long dy = top; dy < bottom; ++dy, row.next()) {
    const Pixel* source = picture.row(static_cast<int>(row.source));
    if (scaled && row.source != line_source) {
      if (doubled) {
        double_pixels(line.data(), source, left, n);
      } else {
        for (std::size_t i = 0; i < line.size(); ++i) line[i] = source[columns[i]];
      }
      line_source = row.source;
    }
    const Pixel* from = scaled ? line.data() : source + left;
    blend(canvas.row(static_cast<int>(y + dy)) + x + left, from, n, ANY_BIT);
  }
}

}  // namespace host
