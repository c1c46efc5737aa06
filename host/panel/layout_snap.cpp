#include "host/panel/layout_snap.h"

#include <array>
#include <cstdlib>
#include <optional>

namespace host {
namespace {

// A box's three lines across one axis: its start, its centre and its end.
std::array<int, 3> lines_of(int start, int side) {
  return {start, start + side / 2, start + side};
}

// The snapped move along one axis, and the other box's line it snapped onto; none when it snapped
// onto the grid or not at all.
struct AxisSnap {
  int move;
  std::optional<int> guide;
};

AxisSnap snap_axis(int start, int side, int move, const std::vector<std::array<int, 3>>& others,
                   int pitch, int reach) {
  const std::array<int, 3> mine = lines_of(start + move, side);
  std::optional<int> best;  // the shift onto the nearest line
  int guide = 0;
  for (const std::array<int, 3>& theirs : others) {
    for (const int line : theirs) {
      for (const int own : mine) {
        const int shift = line - own;
        if (std::abs(shift) <= reach && (!best || std::abs(shift) < std::abs(*best))) {
          best = shift;
          guide = line;
        }
      }
    }
  }
  if (best) return {move + *best, guide};
  if (pitch > 0) {
    const int at = start + move;
    const int below = at - ((at % pitch) + pitch) % pitch;
    const int nearest = at - below <= below + pitch - at ? below : below + pitch;
    return {move + nearest - at, std::nullopt};
  }
  return {move, std::nullopt};
}

}  // namespace

Snapped snap_move(const Box& moving, int dx, int dy, const std::vector<Box>& others, int pitch,
                  int reach) {
  std::vector<std::array<int, 3>> across, down;
  for (const Box& b : others) {
    across.push_back(lines_of(b.x, b.width));
    down.push_back(lines_of(b.y, b.height));
  }
  const AxisSnap x = snap_axis(moving.x, moving.width, dx, across, pitch, reach);
  const AxisSnap y = snap_axis(moving.y, moving.height, dy, down, pitch, reach);
  Snapped snapped{x.move, y.move, {}};
  if (x.guide) snapped.guides.push_back({true, *x.guide});
  if (y.guide) snapped.guides.push_back({false, *y.guide});
  return snapped;
}

}  // namespace host
