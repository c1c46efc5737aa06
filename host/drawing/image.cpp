/*
 * Creates pictures within the pixel limit, joins and clips rectangles, and enlarges a picture by a
 * whole factor. Sizes are checked before any pixels are allocated.
 */
#include "host/drawing/image.h"

#include <algorithm>
#include <string>

#include "host/basics/error.h"

namespace host {

namespace {

void check_size(long long w, long long h) {
  if (w < 0 || h < 0 || w * h > MAX_PIXELS) {
    throw HostError("a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels is too large; at most " + std::to_string(MAX_PIXELS) +
                    " pixels (use a smaller --zoom or panel)");
  }
}

}  // namespace

Image::Image(int w, int h, Pixel fill) : width(w), height(h) {
  check_size(w, h);
  pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill);
}

ImageRect joined(const ImageRect& a, const ImageRect& b) {
  // An empty rectangle must not stretch the result towards its position.
  if (a.empty()) return b;
  if (b.empty()) return a;
  const long long x = std::min(a.x, b.x);
  const long long y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.width, b.x + b.width) - x,
          std::max(a.y + a.height, b.y + b.height) - y};
}

ImageRect clipped(const ImageRect& r, long long width, long long height) {
  // Both edges are clamped and the width taken from them: x = -5 with width 8 becomes x = 0 with
  // width 3.
  const long long x = std::clamp(r.x, 0LL, width);
  const long long y = std::clamp(r.y, 0LL, height);
  const ImageRect on{x, y, std::clamp(r.x + r.width, 0LL, width) - x,
                     std::clamp(r.y + r.height, 0LL, height) - y};
  // Every empty result becomes the same default rectangle, so such results compare equal.
  return on.empty() ? ImageRect{} : on;
}

Image zoomed(const Image& image, int factor) {
  const long long w = static_cast<long long>(image.width) * factor;
  const long long h = static_cast<long long>(image.height) * factor;
  // Checked while still 64-bit, before the sizes are narrowed to int.
  check_size(w, h);
  Image out(static_cast<int>(w), static_cast<int>(h));
  for (int y = 0; y < out.height; ++y) {
    const Pixel* from = image.row(y / factor);
    Pixel* to = out.row(y);
    for (int x = 0; x < out.width; ++x) to[x] = from[x / factor];
  }
  return out;
}

}  // namespace host
