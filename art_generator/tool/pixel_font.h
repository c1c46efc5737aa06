// Our own pixel font: capitals, digits and a little punctuation in two strikes, regular (4 x 7)
// and small (3 x 5). Text can be drawn larger than a strike: each glyph is stretched to the cell
// of a TextStyle by repeating whole rows and columns (strokes first), so it stays crisp.
#pragma once

#include <span>
#include <string_view>

#include "canvas.h"

namespace art {

struct Glyph {
  char code;
  std::string_view rows;  // '#' ink, '.' blank, rows separated by '/'
};

struct Kern {
  char left;
  char right;
  int shift;  // added to the advance between the two
};

struct Strike {
  int height;
  std::span<const Glyph> glyphs;
  std::span<const int> row_priority;  // the rows that grow first when the glyph is stretched
  std::span<const Kern> kerning;
};

extern const Strike regular_strike;
extern const Strike small_strike;

struct TextStyle {
  const Strike* strike = &regular_strike;
  int height = 7;     // rows of a glyph cell
  int width_num = 1;  // a glyph of width w is drawn w * num / den wide, rounded
  int width_den = 1;
  int letter_gap = 1;  // blank columns between glyphs
  int line_gap = 1;    // blank rows between stacked glyphs
};

int text_width(std::string_view text, const TextStyle& style);

// One line from its top left corner.
void draw_text(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style,
               Rgb ink);

// One glyph below the other, each against the left edge at x.
void draw_stacked(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style,
                  Rgb ink);

}  // namespace art
