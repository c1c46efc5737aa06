#include "host/drawing/placeholder.h"

#include <algorithm>
#include <cctype>

namespace host {
namespace {

constexpr int GLYPH_WIDTH = 3;
constexpr int GLYPH_HEIGHT = 5;
constexpr int MARGIN = 2;  // between the outline and the label

struct Glyph {
  char code;
  const char* rows;  // GLYPH_HEIGHT rows of GLYPH_WIDTH, '#' ink
};

// Our own small capitals, digits and the punctuation of file names.
constexpr Glyph glyphs[] = {
    {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"},
    {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"}, {'F', "####..##.#..#.."},
    {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"},
    {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"},
    {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."},
    {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.###..##"}, {'R', "##.#.###.#.##.#"},
    {'S', ".###...#...###."}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"},
    {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"},
    {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"}, {'0', "####.##.##.####"},
    {'1', ".#.##..#..#.###"}, {'2', "##...#.#.#..###"}, {'3', "##...#.#...###."},
    {'4', "#.##.####..#..#"}, {'5', "####..##...###."}, {'6', ".###..####.####"},
    {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..###."},
    {'_', "............###"}, {'!', ".#..#..#.....#."}, {'.', ".............#."},
    {'-', "......###......"}, {'/', "..#..#.#.#..#.."}, {'?', "##...#.#.....#."},
    {' ', "..............."},
};

const Glyph& glyph(char c) {
  // Through unsigned char because toupper is undefined for negative values, which a plain char may
  // hold.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : glyphs) {
    if (g.code == upper) return g;
  }
  // Characters without a glyph show as '?'. That entry has to stay in the table, or this call
  // would recurse without end.
  return glyph('?');
}

}  // namespace

Image placeholder_picture(int width, int height, std::string_view label) {
  Image picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      // The sum is constant along a rising diagonal, so row 1 is inked at x = 7, 15, 23 and so on.
      if (edge || (x + y) % 8 == 0) picture.at(x, y) = PLACEHOLDER_INK;
    }
  }
  // Inside the outline only.
  const auto put = [&](int x, int y, Pixel p) {
    // The loops below may run past a small picture's height or width; this test is what keeps
    // their writes inside it.
    if (x > 0 && y > 0 && x < width - 1 && y < height - 1) picture.at(x, y) = p;
  };
  // Each character takes 4 columns, its gap included. Three characters give 13, so the ground
  // covers x = 1 to 14 and the letters x = 2 to 12.
  const int label_width = static_cast<int>(label.size()) * (GLYPH_WIDTH + 1) + 1;
  for (int y = MARGIN - 1; y <= MARGIN + GLYPH_HEIGHT; ++y) {
    for (int x = MARGIN - 1; x < MARGIN + label_width && x < width; ++x) {
      put(x, y, PLACEHOLDER_LABEL_GROUND);
    }
  }
  int left = MARGIN;
  for (const char c : label) {
    // Nothing further right could show, so a long label stops here.
    if (left >= width) break;
    const Glyph& g = glyph(c);
    for (int row = 0; row < GLYPH_HEIGHT; ++row) {
      for (int column = 0; column < GLYPH_WIDTH; ++column) {
        // The glyph is one string read row by row: row 1, column 2 is character 5.
        if (g.rows[row * GLYPH_WIDTH + column] == '#') {
          put(left + column, MARGIN + row, PLACEHOLDER_LABEL_INK);
        }
      }
    }
    left += GLYPH_WIDTH + 1;
  }
  return picture;
}

}  // namespace host
