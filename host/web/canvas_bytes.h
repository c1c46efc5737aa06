// The panel's picture as a canvas takes it: R, G, B, A bytes, each pixel repeated `zoom` times
// across and down.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/image.h"

namespace host::web {

// Zoom 1 to 4; `rgba` is resized to the zoomed picture and written whole.
void to_canvas_bytes(const Image& picture, int zoom, std::vector<std::uint32_t>& rgba);

}  // namespace host::web
