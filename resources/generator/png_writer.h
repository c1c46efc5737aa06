// PNG encoding for the contact sheet, by stb_image_write.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace art {

std::vector<std::uint8_t> encode_png(const Canvas& image);

}  // namespace art
