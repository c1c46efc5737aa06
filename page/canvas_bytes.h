// The panel's picture as a canvas takes it: R, G, B, A bytes, each pixel repeated `up` times
// across and down, or below 1x each canvas pixel the mean of the `down` x `down` panel pixels it
// covers. The bytes are kept from frame to frame, and only the part of the panel that the last
// draw changed is written again: most of a panel stands still, so a frame costs what moved.
#pragma once

#include <cstdint>
#include <vector>

#include "host/drawing/image.h"

namespace host::web {

// 1 to 4 times, or 1/2 to 1/4: one of `up` and `down` is 1.
struct Zoom {
  int up = 1;
  int down = 1;
  bool operator==(const Zoom&) const = default;
};

// The canvas's side for a panel's: a last block of fewer than `down` pixels is a canvas pixel too.
int canvas_side(int panel_side, Zoom zoom);

// The canvas pixels that show `part` of a panel (whole averaging cells below 1x), on the canvas.
ImageRect canvas_part(const ImageRect& part, Zoom zoom, int panel_width, int panel_height);

class CanvasBytes {
 public:
  // The bytes of the whole zoomed panel, valid until the next call. Outside `changed` (panel
  // units) the panel is the one of the last call; at another size or zoom it is written whole.
  const std::uint32_t* show(const Image& panel, Zoom zoom, const ImageRect& changed);
  // The canvas pixels written since the last call, for the page to put.
  ImageRect take_written();

 private:
  int width_ = -1;  // the size of the panel the bytes show
  int height_ = -1;
  Zoom zoom_;
  ImageRect written_;
  std::vector<std::uint32_t> rgba_;
};

}  // namespace host::web
