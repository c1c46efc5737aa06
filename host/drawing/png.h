// PNG output of a host picture: RGBA, so that what nothing was drawn on stays see-through. The art
// generator encodes its contact sheet apart (art_generator/tool/png_writer.h): it builds before
// the host, with the build machine's compiler, and links nothing of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/drawing/image.h"

namespace host {

std::vector<std::uint8_t> encode_png(const Image& image);
// Throws HostError when the file cannot be written.
void write_png(const Image& image, const std::string& path);

}  // namespace host
