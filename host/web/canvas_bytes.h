// The panel's picture as a canvas takes it: R, G, B, A bytes, each pixel repeated `zoom` times
// across and down. The bytes are kept from frame to frame and only the pixels that changed since
// the last frame are written again: most of a panel stands still.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/image.h"

namespace host::web {

class CanvasBytes {
 public:
  // Zoom 1 to 4. The bytes of the whole zoomed panel, valid until the next call.
  const std::uint32_t* show(const Image& panel, int zoom);

 private:
  Image shown_;  // the panel the bytes hold
  int zoom_ = 0;
  std::vector<std::uint32_t> rgba_;
};

}  // namespace host::web
