// PNG encoding for the contact sheet and the background kit, by stb_image_write. The host has its
// own (host/drawing/png.h) on the same library, and stays apart: the generator is a project of its
// own, built with the build machine's compiler before any cross build, so it links none of the
// host's libraries, which are compiled for Windows, 32-bit Linux or the page; and the host's
// pictures are RGBA where these are RGB. What the two share is the library call.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace art {

std::vector<std::uint8_t> encode_png(const Canvas& image);

}  // namespace art
