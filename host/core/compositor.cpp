#include "host/core/compositor.h"

#include <algorithm>
#include <cstring>
#include <span>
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

// A picture scaled nearest-neighbour onto the canvas, clipped to it, put a canvas row at a time
// from the top. A scaled row is built once per source row and put on every canvas row that shows
// it; which source column each pixel shows is worked out once.
struct ScaledRows {
  const Image& picture;
  long long x = 0;
  long long left = 0;   // the first column drawn, from the picture's left edge on the canvas
  std::int32_t n = 0;   // columns drawn; 0: nothing lands on the canvas
  long long first = 0;  // the canvas rows drawn
  long long end = 0;
  Stepper row{0, 1, 1};  // the source row of the next canvas row
  bool scaled = false;
  // Twice the width, the usual zoom, doubles each source pixel; otherwise each column is stepped.
  bool doubled = false;
  std::vector<Pixel> line;
  std::vector<std::int32_t> columns;
  long long line_source = -1;  // the source row `line` was built from

  ScaledRows(const Image& canvas, const ScaledLayer& layer) : picture(*layer.picture), x(layer.x) {
    const int w = layer.w;
    const int h = layer.h;
    if (w <= 0 || h <= 0 || picture.width <= 0 || picture.height <= 0) return;
    left = std::max(0LL, -layer.x);
    const long long top = std::max(0LL, -layer.y);
    const long long right = std::min<long long>(w, canvas.width - layer.x);
    const long long bottom = std::min<long long>(h, canvas.height - layer.y);
    if (left >= right || top >= bottom) return;
    n = static_cast<std::int32_t>(right - left);
    first = layer.y + top;
    end = layer.y + bottom;
    row = Stepper(top, picture.height, h);
    scaled = w != picture.width;
    doubled = w == 2LL * picture.width;
    if (scaled) line.resize(static_cast<std::size_t>(n));
    if (scaled && !doubled) {
      columns.resize(line.size());
      Stepper column(left, picture.width, w);
      for (std::int32_t& c : columns) {
        c = static_cast<std::int32_t>(column.source);
        column.next();
      }
    }
  }

  void put(Pixel* canvas_row) {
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
    blend(canvas_row + x + left, from, n, ANY_BIT);
    row.next();
  }
};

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

void draw_layers(Image& canvas, std::span<const ScaledLayer> layers) {
  std::vector<ScaledRows> drawn;
  drawn.reserve(layers.size());
  long long top = canvas.height;
  long long bottom = 0;
  for (const ScaledLayer& layer : layers) {
    const ScaledRows& rows = drawn.emplace_back(canvas, layer);
    if (rows.n == 0) {
      drawn.pop_back();
      continue;
    }
    top = std::min(top, rows.first);
    bottom = std::max(bottom, rows.end);
  }
  // Row by row, so that a row of the canvas is still in the cache while every layer is put on it.
  for (long long y = top; y < bottom; ++y) {
    Pixel* row = canvas.row(static_cast<int>(y));
    for (ScaledRows& rows : drawn) {
      if (y >= rows.first && y < rows.end) rows.put(row);
    }
  }
}

void draw_scaled(Image& canvas, const Image& picture, long long x, long long y, int w, int h) {
  const ScaledLayer layer{&picture, x, y, w, h};
  draw_layers(canvas, {&layer, 1});
}

}  // namespace host
