/*
 * Lays out the bitmaps of all modules as one labelled picture. contact_sheet turns each module
 * into a Section of enlarged Tiles, places the sections on shelves, and draws only once the final
 * size of the sheet is known. Tile and Section report their own sizes, so those sums have to match
 * the offsets used when drawing. Placed entries point into the vector of sections, which must not
 * change while they are in use.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "pixel_font.h"

namespace art {
namespace {

constexpr Rgb SHEET{36, 38, 43};
constexpr Rgb CHECKER_DARK{58, 60, 66};
constexpr Rgb CHECKER_LIGHT{78, 80, 86};
constexpr Rgb FRAME{120, 124, 130};
constexpr Rgb HEADING{240, 200, 90};
constexpr Rgb LABEL{230, 232, 236};
constexpr Rgb DETAIL{150, 154, 160};

constexpr int SHEET_WIDTH = 2960;
constexpr int MARGIN = 24;
constexpr int TILE_GAP = 20;
constexpr int SECTION_GAP = 40;
constexpr int CHECKER_CELL = 6;
constexpr int TARGET_TILE_HEIGHT = 480;

constexpr TextStyle TITLE_TEXT{.height = 21, .width_num = 3, .letter_gap = 3};
constexpr TextStyle HEADING_TEXT{.height = 14, .width_num = 2, .letter_gap = 2};
constexpr TextStyle LABEL_TEXT{.height = 14, .width_num = 2, .letter_gap = 2};
constexpr TextStyle DETAIL_TEXT{};

struct Tile {
  Canvas image;
  std::string label;
  std::string detail;
  // The 2 is a one-pixel frame on each side. A label or detail line wider than the picture sets
  // the width instead.
  int width() const {
    return std::max(
        {image.width() + 2, text_width(label, LABEL_TEXT), text_width(detail, DETAIL_TEXT)});
  }
  // From the top: framed image, 6 rows of space, label, 4 rows of space, detail. draw_tile steps
  // down by the same amounts.
  int height() const { return image.height() + 2 + 6 + LABEL_TEXT.height + 4 + DETAIL_TEXT.height; }
};

struct Section {
  std::string heading;
  std::vector<Tile> tiles;
  int width() const {
    int w = text_width(heading, HEADING_TEXT);
    int row = 0;
    for (const Tile& t : tiles) row += t.width() + TILE_GAP;
    // Each tile added a gap after itself, so the last one comes off again. With no tiles this is
    // negative and the heading's width wins.
    return std::max(w, row - TILE_GAP);
  }
  int height() const {
    int h = 0;
    for (const Tile& t : tiles) h = std::max(h, t.height());
    return HEADING_TEXT.height + 10 + h;
  }
};

// The pixel font has no lower-case letter but x, and a missing glyph throws, so names are raised
// to capitals before they are drawn.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Shows the low 16 bits, dropping leading zeros until two digits are left: 5 gives 0x05 and 300
// gives 0x12C.
std::string hex(int value) {
  constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string out;
  for (int shift = 12; shift >= 0; shift -= 4) out += DIGITS[(value >> shift) & 0xF];
  while (out.size() > 2 && out.front() == '0') out.erase(out.begin());
  return "0x" + out;
}

Canvas enlarged(const Canvas& art, int scale) {
  Canvas out(art.width() * scale, art.height() * scale);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      const Rgb c = art.at(x / scale, y / scale);
      // Cells are counted in enlarged pixels, so the checker keeps its size at every scale.
      const bool light = (x / CHECKER_CELL + y / CHECKER_CELL) % 2 == 0;
      out.paint(x, y, c != transparent ? c : light ? CHECKER_LIGHT : CHECKER_DARK);
    }
  }
  return out;
}

// The first placement sets the size of the view, so assembled must not be empty and its background
// has to come first. Art reaching past that size is clipped by overlay.
Canvas assembled(const ModuleArt& module) {
  const Canvas& background = module.bitmap(module.assembled.front().id).pixels;
  Canvas view(background.width(), background.height());
  for (const Placement& p : module.assembled) view.overlay(module.bitmap(p.id).pixels, p.x, p.y);
  return view;
}

Section section_of(const ModuleArt& module) {
  int tallest = 0;
  for (const ModuleBitmap& b : module.bitmaps)
    tallest = std::max(tallest, b.bitmap.pixels.height());
  // One whole-number scale for all the module's tiles keeps their relative sizes true: a tallest
  // bitmap of 100 pixels gives 4, while one of 20 would give 24 and is held at 16. At least one
  // bitmap must have a height above zero, as tallest is the divisor.
  const int scale = std::clamp(TARGET_TILE_HEIGHT / tallest, 2, 16);

  Section s{upper(module.name), {}};
  for (const ModuleBitmap& b : module.bitmaps) {
    const Canvas& px = b.bitmap.pixels;
    s.tiles.push_back({enlarged(px, scale), std::to_string(b.id) + " " + hex(b.id),
                       std::to_string(px.width()) + "x" + std::to_string(px.height()) +
                           (b.bitmap.palette.empty() ? " 24 BIT" : " 8 BIT")});
  }
  s.tiles.push_back({enlarged(assembled(module), scale), "ASSEMBLED", "AS THE HOST DRAWS IT"});
  return s;
}

void draw_tile(Canvas& sheet, const Tile& t, int x, int y) {
  sheet.fill({x, y, x + t.image.width() + 1, y + t.image.height() + 1}, FRAME);
  sheet.copy(t.image, x + 1, y + 1);
  const int label_y = y + t.image.height() + 2 + 6;
  draw_text(sheet, x, label_y, t.label, LABEL_TEXT, LABEL);
  draw_text(sheet, x, label_y + LABEL_TEXT.height + 4, t.detail, DETAIL_TEXT, DETAIL);
}

struct Placed {
  const Section* section;
  int x;
  int y;
};

}  // namespace

Canvas contact_sheet(const std::vector<ModuleArt>& modules) {
  std::vector<Section> sections;
  for (const ModuleArt& m : modules) sections.push_back(section_of(m));

  // Shelves: sections left to right, a new shelf when the next one would not fit.
  const std::string title = "ZEPK GAUGE ART  -  PURE BLACK (TRANSPARENT) SHOWN AS A CHECKER";
  int width = std::max(SHEET_WIDTH, text_width(title, TITLE_TEXT) + 2 * MARGIN);
  // Wide enough for the widest section, so one that has a shelf to itself still ends inside the
  // margin.
  for (const Section& s : sections) width = std::max(width, s.width() + 2 * MARGIN);
  std::vector<Placed> placed;
  int x = MARGIN;
  int y = MARGIN + TITLE_TEXT.height + SECTION_GAP;
  int shelf_height = 0;
  for (const Section& s : sections) {
    // A section already at the left margin stays there, since a new shelf would give it no more
    // room.
    if (x > MARGIN && x + s.width() > width - MARGIN) {
      x = MARGIN;
      y += shelf_height + SECTION_GAP;
      shelf_height = 0;
    }
    placed.push_back({&s, x, y});
    x += s.width() + 2 * SECTION_GAP;
    shelf_height = std::max(shelf_height, s.height());
  }

  // y is still the top of the last shelf, so that shelf's height is added here.
  Canvas sheet(width, y + shelf_height + MARGIN);
  sheet.fill(sheet.bounds(), SHEET);
  draw_text(sheet, MARGIN, MARGIN, title, TITLE_TEXT, HEADING);
  for (const Placed& p : placed) {
    draw_text(sheet, p.x, p.y, p.section->heading, HEADING_TEXT, HEADING);
    int tile_x = p.x;
    for (const Tile& t : p.section->tiles) {
      draw_tile(sheet, t, tile_x, p.y + HEADING_TEXT.height + 10);
      tile_x += t.width() + TILE_GAP;
    }
  }
  return sheet;
}

}  // namespace art
