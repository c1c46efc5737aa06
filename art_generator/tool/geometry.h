// Pixel boxes with inclusive edges, the way art is measured: columns 8-34 is Box{8, top, 34,
// bottom}.
#pragma once

namespace art {

struct Box {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  constexpr int width() const { return right - left + 1; }
  constexpr int height() const { return bottom - top + 1; }
  constexpr bool contains(int x, int y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
  constexpr Box moved(int dx, int dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  friend constexpr bool operator==(const Box&, const Box&) = default;
};

// A box of the given size with its top left corner at (x, y).
constexpr Box box_at(int x, int y, int width, int height) {
  return {x, y, x + width - 1, y + height - 1};
}

}  // namespace art
