// Where a gauge dragged over a window comes to rest: its edges or its centre onto another gauge's
// within reach, nearest first, else onto the grid; with the other gauges' lines it came onto, to
// show while it is dragged.
#pragma once

#include <vector>

namespace host {

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// An upright line x = at, or a level one y = at, in panel units.
struct Guide {
  bool upright = false;
  int at = 0;
};

struct Snapped {
  int dx = 0;  // the move, snapped
  int dy = 0;
  std::vector<Guide> guides;
};

// `moving` (the box of what is dragged) moved by (dx, dy): along each axis its left (top),
// centre or right (bottom) onto the same of one of `others` at most `reach` away, the nearest
// such; where none is that near, its left (top) onto the nearest line of the grid of `pitch` (0:
// none), and else the move as it is.
Snapped snap_move(const Box& moving, int dx, int dy, const std::vector<Box>& others, int pitch,
                  int reach);

}  // namespace host
