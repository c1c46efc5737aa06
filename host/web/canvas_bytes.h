// The panel's picture as a canvas takes it: R, G, B, A bytes, each pixel repeated `up` times
// across and down, or below 1x each canvas pixel the mean of the `down` x `down` panel pixels it
// covers. The bytes are kept from frame to frame and only the pixels that changed since the last
// frame are written again: most of a panel stands still.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/image.h"

namespace host::web {

// 1 to 4 times, or 1/2 to 1/4: one of `up` and `down` is 1.
struct Zoom {
  int up = 1;
  int down = 1;
  bool operator==(const Zoom&) const = default;
};

// The canvas's side for a panel's: a last block of fewer than `down` pixels is a canvas pixel too.
int canvas_side(int panel_side, Zoom zoom);

class CanvasBytes {
 public:
  // The bytes of the whole zoomed panel, valid until the next call.
  const std::uint32_t* show(const Image& panel, Zoom zoom);

 private:
  Image shown_;  // the panel the bytes hold
  Zoom zoom_{0, 0};
  std::vector<std::uint32_t> rgba_;
};

}  // namespace host::web
