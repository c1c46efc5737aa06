#include "host/core/compositor.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

// Rows of many short spans: one pass that keeps the canvas under pure black, which the compiler
// turns into vector selects, costs less than a copy per span.
constexpr std::ptrdiff_t MANY_RUNS = 8;

void blend(Pixel* __restrict to, const Pixel* __restrict from, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    const Pixel p = from[i];
    to[i] = (p & 0x00FFFFFFu) != 0 ? p : to[i];
  }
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
      if (a < b) blend(to + (x + a), from + a, b - a);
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
  for (long long dy = top; dy < bottom; ++dy) {
    const Pixel* from = picture.row(static_cast<int>(dy * picture.height / h));
    Pixel* to = canvas.row(static_cast<int>(y + dy));
    for (long long dx = left; dx < right; ++dx) {
      const Pixel p = from[dx * picture.width / w];
      if (p != NOTHING) to[x + dx] = p;
    }
  }
}

}  // namespace host
