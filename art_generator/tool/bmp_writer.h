// Windows bitmap files: BITMAPFILEHEADER, BITMAPINFOHEADER, palette, bottom-up rows padded to four
// bytes. Every byte is set, so the same pixels always give the same file.
#pragma once

#include <cstdint>
#include <vector>

#include "bitmap.h"

namespace art {

std::vector<std::uint8_t> encode_bmp(const Bitmap& bitmap);

}  // namespace art
