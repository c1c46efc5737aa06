// The vocabulary of the art constraints: boxes of pixels, and checks that say in one line what
// they found when a bitmap breaks them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/art_generator/bmp_reader.h"

namespace art_test {

// Inclusive on every edge, as art is measured: columns 8-34 is {8, top, 34, bottom}.
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  Box grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
  int width() const { return right - left + 1; }
  friend bool operator==(const Box&, const Box&) = default;
};
std::string describe(const Box& b);

inline constexpr int WHOLE = 100000;  // a box edge beyond any bitmap: clipped to it
inline Box rows(int top, int bottom) {
  return {0, top, WHOLE, bottom};
}

// Empty when the bitmap meets the check, otherwise what is wrong.
using Check = std::function<std::string(const Bmp&)>;

using PixelTest = std::function<bool(Colour)>;
bool is_marking_white(Colour c);  // the panel's white paint
bool is_lettering(Colour c);      // the light capitals of the fire handle and bottle plates

// Every pixel of the box passes.
Check every_pixel_in(Box box, PixelTest test, std::string what);
Check all_black(Box box);
Check no_black(Box box);
Check all_colour(Box box, Colour c);
Check only_colours(Box box, std::vector<Colour> allowed);

// The black pixels are exactly those where `black_here` holds, and there are `count` of them.
Check black_exactly(std::function<bool(int x, int y)> black_here, int count);

// The pixels of the band that pass `test` have exactly `expected` as their bounding box.
Check bounds(Box band, PixelTest test, Box expected, std::string what);
Check ink_bounds(Box band, Box expected);
// White paint fills `mark` out to every edge and leaves the ring of pixels around it.
Check marking(Box mark);

// Mean brightness (0-255) of the non-black pixels of the box lies in [low, high], and they are
// grey: no channel strays more than `max_tint` from their mean.
Check tone(Box box, int low, int high, int max_tint);

// Every row of the band has ink, and the ink is at most `max_width` pixels wide.
Check ink_in_every_row(Box band, int max_width);

// A dark groove: along its middle row and column every pixel is dark, and the pixels just
// outside its ends are not.
Check dark_groove(Box groove);

// Rows holding pixels that pass `test` fall into `lines` runs, each centred across the bitmap to
// within a pixel.
Check centred_lines(PixelTest test, int lines);

}  // namespace art_test
