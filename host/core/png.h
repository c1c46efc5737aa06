// PNG output of a host picture: RGBA, so that what nothing was drawn on stays see-through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/image.h"

namespace host {

std::vector<std::uint8_t> encode_png(const Image& image);
// Throws HostError when the file cannot be written.
void write_png(const Image& image, const std::string& path);

}  // namespace host
