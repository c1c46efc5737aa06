/*
 * Draws text from two small bitmap strikes, enlarged by repeating whole rows and columns. For each
 * character draw_glyph works out which source row and column every target pixel shows, then paints
 * the inked ones. text_width adds up the same cell widths, gaps and kerning that draw_text steps
 * by, so the two must change together. Glyph shapes are checked at compile time, which lets ink
 * index a glyph's string directly. A character the strike lacks throws std::logic_error.
 */
#include "pixel_font.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace art {
namespace {

constexpr Glyph regular_glyphs[] = {
    {'A', ".##./#..#/#..#/####/#..#/#..#/#..#"},
    {'B', "###./#..#/#..#/###./#..#/#..#/###."},
    {'C', ".##./#..#/#.../#.../#.../#..#/.##."},
    {'D', "###./#..#/#..#/#..#/#..#/#..#/###."},
    {'E', "####/#.../#.../###./#.../#.../####"},
    {'F', "####/#.../#.../###./#.../#.../#..."},
    {'G', ".##./#..#/#.../#.##/#..#/#..#/.###"},
    {'H', "#..#/#..#/#..#/####/#..#/#..#/#..#"},
    {'I', "###/.#./.#./.#./.#./.#./###"},
    {'J', "..##/...#/...#/...#/#..#/#..#/.##."},
    {'K', "#..#/#..#/#.#./##../#.#./#..#/#..#"},
    {'L', "#.../#.../#.../#.../#.../#.../####"},
    {'M', "#...#/##.##/#.#.#/#.#.#/#...#/#...#/#...#"},
    {'N', "#..#/##.#/##.#/#.##/#.##/#..#/#..#"},
    {'O', ".##./#..#/#..#/#..#/#..#/#..#/.##."},
    {'P', "###./#..#/#..#/###./#.../#.../#..."},
    {'Q', ".##./#..#/#..#/#..#/#.#./#..#/.#.#"},
    {'R', "###./#..#/#..#/###./#.#./#..#/#..#"},
    {'S', ".##./#..#/#.../.##./...#/#..#/.##."},
    {'T', "####/.##./.##./.##./.##./.##./.##."},
    {'U', "#..#/#..#/#..#/#..#/#..#/#..#/.##."},
    {'V', "#..#/#..#/#..#/#..#/#..#/.##./.##."},
    {'W', "#...#/#...#/#...#/#.#.#/#.#.#/#.#.#/.#.#."},
    {'X', "#..#/#..#/.##./.##./.##./#..#/#..#"},
    {'Y', "#..#/#..#/#..#/.##./.##./.##./.##."},
    {'Z', "####/...#/..#./..#./.#../#.../####"},
    {'0', ".##./#..#/#..#/#..#/#..#/#..#/.##."},
    {'1', ".#./##./.#./.#./.#./.#./###"},
    {'2', ".##./#..#/...#/..#./.#../#.../####"},
    {'3', ".##./#..#/...#/.##./...#/#..#/.##."},
    {'4', "..#./.##./#.#./#.#./####/..#./..#."},
    {'5', "####/#.../###./...#/...#/#..#/.##."},
    {'6', ".##./#.../#.../###./#..#/#..#/.##."},
    {'7', "####/...#/...#/..#./..#./.#../.#.."},
    {'8', ".##./#..#/#..#/.##./#..#/#..#/.##."},
    {'9', ".##./#..#/#..#/.###/...#/...#/.##."},
    {'x', "..../..../#..#/#..#/.##./#..#/#..#"},
    {'_', "..../..../..../..../..../..../####"},
    {'-', ".../.../.../###/.../.../..."},
    {'(', ".#/#./#./#./#./#./.#"},
    {')', "#./.#/.#/.#/.#/.#/#."},
    {'.', "././././././#"},
    {':', "././#/././#/."},
    {' ', "././././././."},
};

// This strike has only capitals, digits and the space, so text drawn with it cannot hold a hyphen,
// bracket or colon.
constexpr Glyph small_glyphs[] = {
    {'A', ".#./#.#/###/#.#/#.#"},
    {'B', "##./#.#/##./#.#/##."},
    {'C', ".##/#../#../#../.##"},
    {'D', "##./#.#/#.#/#.#/##."},
    {'E', "###/#../##./#../###"},
    {'F', "###/#../##./#../#.."},
    {'G', ".##/#../#.#/#.#/.##"},
    {'H', "#.#/#.#/###/#.#/#.#"},
    {'I', "###/.#./.#./.#./###"},
    {'J', "..#/..#/..#/#.#/.#."},
    {'K', "#.#/#.#/##./#.#/#.#"},
    {'L', "#./#./#./#./##"},
    {'M', "#...#/##.##/#.#.#/#...#/#...#"},
    {'N', "#..#/##.#/#.##/#..#/#..#"},
    {'O', ".#./#.#/#.#/#.#/.#."},
    {'P', "##./#.#/##./#../#.."},
    {'Q', ".#./#.#/#.#/##./.##"},
    {'R', "##./#.#/##./#.#/#.#"},
    {'S', ".##/#../.#./..#/##."},
    {'T', "###/.#./.#./.#./.#."},
    {'U', "#.#/#.#/#.#/#.#/###"},
    {'V', "#.#/#.#/#.#/#.#/.#."},
    {'W', "#...#/#...#/#.#.#/#.#.#/.#.#."},
    {'X', "#.#/#.#/.#./#.#/#.#"},
    {'Y', "#.#/#.#/.#./.#./.#."},
    {'Z', "###/..#/.#./#../###"},
    {'0', "###/#.#/#.#/#.#/###"},
    {'1', ".#/##/.#/.#/.#"},
    {'2', "##./..#/.#./#../###"},
    {'3', "##./..#/.#./..#/##."},
    {'4', "#.#/#.#/###/..#/..#"},
    {'5', "###/#../##./..#/##."},
    {'6', ".##/#../###/#.#/###"},
    {'7', "###/..#/.#./.#./.#."},
    {'8', "###/#.#/###/#.#/###"},
    {'9', "###/#.#/###/..#/##."},
    {' ', "././././."},
};

// Horizontal strokes sit on the top, middle and bottom rows; thickening them first keeps a
// stretched glyph's strokes even.
constexpr int regular_row_priority[] = {0, 6, 3, 1, 5, 2, 4};
// Stretching 5 rows to 7 doubles rows 0 and 4; stretching to 8 doubles row 2 as well.
constexpr int small_row_priority[] = {0, 4, 2, 1, 3};

// The small strike has to fit "BOTTLE 1" inside the 24 columns of a 26-pixel plate's face, with a
// word gap wider than a letter gap and a 1 that keeps its flag: its L and 1 are two columns wide,
// two T's share their bar and one column between their stems, and the word gap is two columns.
constexpr Kern small_kerning[] = {{'T', 'T', -2}, {'E', ' ', -1}};

// The length of the first row, which holds for the whole glyph because well_formed requires equal
// rows.
constexpr int glyph_width(const Glyph& g) {
  const auto end = g.rows.find('/');
  return static_cast<int>(end == std::string_view::npos ? g.rows.size() : end);
}

// Splits each glyph at its slashes and checks row length, characters and row count. Run in the
// static_asserts below, it makes a mistyped glyph a build error.
constexpr bool well_formed(std::span<const Glyph> glyphs, int height) {
  for (const Glyph& g : glyphs) {
    const int width = glyph_width(g);
    int rows = 0;
    std::size_t start = 0;
    while (true) {
      const auto end = g.rows.find('/', start);
      // The last row has no slash after it; a count of npos then takes the rest of the string.
      const auto row = g.rows.substr(start, end == std::string_view::npos ? end : end - start);
      if (static_cast<int>(row.size()) != width) return false;
      if (row.find_first_not_of(".#") != std::string_view::npos) return false;
      ++rows;
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    if (rows != height) return false;
  }
  return true;
}
static_assert(well_formed(regular_glyphs, 7), "a regular glyph is not a 7-row rectangle");
static_assert(well_formed(small_glyphs, 5), "a small glyph is not a 5-row rectangle");

const Glyph& glyph(const Strike& strike, char code) {
  const auto found = std::find_if(strike.glyphs.begin(), strike.glyphs.end(),
                                  [code](const Glyph& g) { return g.code == code; });
  if (found == strike.glyphs.end()) {
    throw std::logic_error(std::string("the pixel font has no glyph '") + code + "'");
  }
  return *found;
}

// A row takes up width + 1 characters with its slash, so in a four-column glyph column 1 of row 2
// is character 2 * 5 + 1 = 11. The last row has no slash, but nothing is read beyond its columns.
bool ink(const Glyph& g, int column, int row) {
  const int width = glyph_width(g);
  return g.rows[static_cast<std::size_t>(row * (width + 1) + column)] == '#';
}

// The shift is in target pixels and does not grow with the style's width. With unstretched small
// glyphs and a letter gap of 1, two T's start 3 + 1 - 2 = 2 columns apart.
int kerning(const Strike& strike, char left, char right) {
  for (const Kern& k : strike.kerning) {
    if (k.left == left && k.right == right) return k.shift;
  }
  return 0;
}

// Columns times width_num / width_den, rounded to nearest in integers: 3 columns at 3/2 make 4.5,
// and (18 + 2) / 4 gives 5.
int cell_width(int glyph_columns, const TextStyle& style) {
  return (2 * glyph_columns * style.width_num + style.width_den) / (2 * style.width_den);
}

// How often each source line repeats to fill `to` lines: lines grow in `priority` order, and
// those not named there never grow.
std::vector<int> repeats(int from, int to, std::span<const int> priority) {
  // Lines can be added but not dropped. An empty priority list has to be refused here, as the loop
  // below would never use up its extra lines.
  if (to < from || (to > from && priority.empty())) {
    throw std::logic_error("a text style the pixel font cannot stretch to");
  }
  std::vector<int> repeat(static_cast<std::size_t>(from), 1);
  // Goes round the priority list until the extra lines are used up: the regular strike's 7 rows
  // stretched to 9 repeat rows 0 and 6 twice, and stretched to 14 repeat every row twice.
  for (int extra = to - from; extra > 0;) {
    for (int line : priority) {
      if (extra == 0) break;
      ++repeat[static_cast<std::size_t>(line)];
      --extra;
    }
  }
  return repeat;
}

// Which source line each target line shows.
std::vector<int> stretch(int from, int to, std::span<const int> priority) {
  // Counts of 2, 1, 1 become the lookup 0, 0, 1, 2. It has exactly `to` entries, so draw_glyph can
  // index it by target row or column.
  const std::vector<int> repeat = repeats(from, to, priority);
  std::vector<int> source;
  for (int line = 0; line < from; ++line) {
    source.insert(source.end(), static_cast<std::size_t>(repeat[static_cast<std::size_t>(line)]),
                  line);
  }
  return source;
}

// A stem two identical columns wide (the T's) is that wide only to sit in the middle of an even
// glyph; stretched, it keeps its width and the arms grow instead.
bool in_wide_stem(const Glyph& g, int column, int height) {
  const int width = glyph_width(g);
  // Two columns match when they agree in every row and are inked in all rows but at most one. In
  // the regular T that holds for columns 1 and 2, while its outer columns have ink in the top row
  // only.
  const auto same = [&](int other) {
    if (other < 0 || other >= width) return false;
    int inked = 0;
    for (int row = 0; row < height; ++row) {
      if (ink(g, column, row) != ink(g, other, row)) return false;
      inked += ink(g, column, row) ? 1 : 0;
    }
    return inked >= height - 1;
  };
  return same(column - 1) || same(column + 1);
}

// Outer columns first: a glyph's side stems thicken before its inside.
std::vector<int> column_priority(const Glyph& g, int height) {
  const int width = glyph_width(g);
  std::vector<int> order;
  // Works inwards from both sides, giving 0, 3, 1, 2 for four plain columns and just 0, 3 for the
  // regular T. The hi != lo test keeps the middle column of an odd width from being listed twice.
  for (int lo = 0, hi = width - 1; lo <= hi; ++lo, --hi) {
    if (!in_wide_stem(g, lo, height)) order.push_back(lo);
    if (hi != lo && !in_wide_stem(g, hi, height)) order.push_back(hi);
  }
  return order;
}

// Draws one glyph; returns its cell width.
int draw_glyph(Canvas& canvas, int x, int y, const Glyph& g, const TextStyle& style, Rgb colour) {
  const int columns = glyph_width(g);
  const int width = cell_width(columns, style);
  // Rows grow in the strike's fixed order, so strokes line up across a word; columns grow in an
  // order worked out for this glyph.
  const std::vector<int> rows =
      stretch(style.strike->height, style.height, style.strike->row_priority);
  const std::vector<int> cols = stretch(columns, width, column_priority(g, style.strike->height));
  for (int ty = 0; ty < style.height; ++ty) {
    for (int tx = 0; tx < width; ++tx) {
      // Pixels without ink are left alone, so the background shows between strokes. Ink that falls
      // outside the canvas makes paint throw.
      if (ink(g, cols[static_cast<std::size_t>(tx)], rows[static_cast<std::size_t>(ty)])) {
        canvas.paint(x + tx, y + ty, colour);
      }
    }
  }
  return width;
}

}  // namespace

// The heights 7 and 5 must agree with the static_asserts above and with the row priorities,
// because ink is asked for every row up to that height.
const Strike regular_strike{7, regular_glyphs, regular_row_priority, {}};
const Strike small_strike{5, small_glyphs, small_row_priority, small_kerning};

int text_width(std::string_view text, const TextStyle& style) {
  int width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Gaps go between characters only, so an empty text measures 0 and there is no space after the
    // last one.
    if (i > 0) width += style.letter_gap + kerning(*style.strike, text[i - 1], text[i]);
    width += cell_width(glyph_width(glyph(*style.strike, text[i])), style);
  }
  return width;
}

// (x, y) is the top left of the first glyph. A negative kerning shift may start a glyph inside the
// cell before it, as with two T's that share their bar.
void draw_text(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style,
               Rgb ink_colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0) x += style.letter_gap + kerning(*style.strike, text[i - 1], text[i]);
    x += draw_glyph(canvas, x, y, glyph(*style.strike, text[i]), style, ink_colour);
  }
}

// Places the characters one below another with their left edges at x, so a narrow glyph is not
// centred under a wide one. line_gap alone sets the space between them; letter gap and kerning
// play no part.
void draw_stacked(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style,
                  Rgb ink_colour) {
  for (char c : text) {
    draw_glyph(canvas, x, y, glyph(*style.strike, c), style, ink_colour);
    y += style.height + style.line_gap;
  }
}

}  // namespace art
