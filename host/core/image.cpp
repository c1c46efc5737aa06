/*
 * Allocates pictures and enlarges them by whole factors, refusing a size out of range before any
 * pixel is allocated.
 */
#include "host/core/image.h"

#include <string>

#include "host/core/error.h"

namespace host {

namespace {

void check_size(long long w, long long h) {
  // The signs come first: two negative sides would multiply to a positive count.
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

Image zoomed(const Image& image, int factor) {
  const long long w = static_cast<long long>(image.width) * factor;
  const long long h = static_cast<long long>(image.height) * factor;
  // Checked before the casts to int, which could cut a large side down to one that passes.
  check_size(w, h);
  Image out(static_cast<int>(w), static_cast<int>(h));
  for (int y = 0; y < out.height; ++y) {
    const Pixel* from = image.row(y / factor);
    Pixel* to = out.row(y);
    // With factor 3, columns 0 to 2 copy source column 0.
    for (int x = 0; x < out.width; ++x) to[x] = from[x / factor];
  }
  return out;
}

}  // namespace host
