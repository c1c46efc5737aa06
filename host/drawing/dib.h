// Bitmaps as Windows stores them: a packed DIB (what a bitmap resource holds) or a .bmp file (a
// file header, then the DIB). Uncompressed 1, 4 and 8 bpp palettised, 24 and 32 bpp; rows
// bottom-up (positive height) or top-down (negative height).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/drawing/image.h"

namespace host {

struct DibResult {
  Image image;
  std::string error;  // empty when the image was decoded; otherwise what is wrong with the bytes
  int bits_per_pixel = 0;
  bool ok() const { return error.empty(); }
};

// Larger bitmaps are refused: no gauge needs them, and it bounds what a corrupt header can ask for.
inline constexpr int MAX_DIB_SIDE = 16384;

DibResult decode_dib(std::span<const std::uint8_t> bytes);
DibResult decode_bmp_file(std::span<const std::uint8_t> bytes);

}  // namespace host
