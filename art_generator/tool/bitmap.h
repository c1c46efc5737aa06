// One bitmap resource as it goes into a module: its pixels, and for the 8-bit images the palette
// every pixel is looked up in.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "canvas.h"

namespace art {

struct Bitmap {
  Bitmap(Canvas image, std::vector<Rgb> colours = {})
      : pixels(std::move(image)), palette(std::move(colours)) {}

  Canvas pixels;
  std::vector<Rgb> palette;  // empty: 24 bits per pixel; otherwise 8 bits, at most 256 entries
};

struct ModuleBitmap {
  std::uint16_t id = 0;
  Bitmap bitmap;
};

}  // namespace art
