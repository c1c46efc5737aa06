// A dragged box's rest: onto another's edges and centre within reach, the nearest first, else
// the grid.
#include "host/panel/layout_snap.h"

#include <gtest/gtest.h>

namespace {

// Gives the offsets, then each guide in the order it came back, so a case fixes that order too, as
// in "115,55 x=120 y=60".
std::string said(const host::Snapped& s) {
  std::string text = std::to_string(s.dx) + "," + std::to_string(s.dy);
  for (const host::Guide& g : s.guides) text += (g.upright ? " x=" : " y=") + std::to_string(g.at);
  return text;
}

TEST(LayoutSnap, OntoTheNearestLineWithinReachElseTheGrid) {
  // Another box at 100..140 across (centre 120), 50..70 down (centre 60).
  const std::vector<host::Box> others{{100, 50, 40, 20}};
  // With a pitch the box's corner lands on the grid, not the offset: 3 + 14 = 17 goes to 16, so dx
  // is 13. Below zero it still goes to the nearest line, -13 to -16 and -11 to -8.
  const struct {
    const char* what;
    host::Box moving;
    int dx, dy, pitch;
    const char* snapped;
  } cases[] = {
      {"nothing near, no grid", {0, 0, 10, 10}, 30, 7, 0, "30,7"},
      {"left onto its right", {0, 0, 10, 10}, 138, 0, 0, "140,0 x=140"},
      {"right onto its left", {0, 0, 10, 10}, 91, 0, 0, "90,0 x=100"},
      {"centre onto its centre", {0, 0, 10, 10}, 114, 53, 0, "115,55 x=120 y=60"},
      {"the nearer of two", {0, 0, 40, 20}, 99, 48, 0, "100,50 x=100 y=50"},
      {"just out of reach", {0, 0, 10, 10}, 83, 0, 0, "83,0"},
      {"the grid where nothing is near", {3, 3, 10, 10}, 14, 28, 8, "13,29"},
      {"a line before the grid", {0, 0, 10, 10}, 139, 3, 8, "140,0 x=140"},
      {"the grid below zero", {0, 0, 10, 10}, -13, -11, 8, "-16,-8"},
  };
  for (const auto& c : cases) {
    // The 6 is the reach: a right edge at 83 + 10 = 93 is 7 short of 100, so that box stays where
    // it was dragged.
    EXPECT_EQ(said(host::snap_move(c.moving, c.dx, c.dy, others, c.pitch, 6)), c.snapped) << c.what;
  }
}

}  // namespace
