// The throttle quadrant's background: a grey panel face below a transparent band, with the four
// lever slots, screw heads and white markings.
#include <array>
#include <cstdlib>

#include "pixel_font.h"
#include "shading.h"
#include "throttle_art.h"
#include "throttle_geometry.h"

namespace art {
namespace {

using namespace throttle;

constexpr Rgb FACE{90, 94, 100};
constexpr Rgb FACE_EDGE_LIGHT{146, 150, 156};
constexpr Rgb FACE_EDGE_DARK{52, 55, 60};
constexpr Rgb GROOVE{36, 37, 41};
constexpr Rgb GROOVE_SHADOW{20, 21, 24};
constexpr Rgb GROOVE_LIP{66, 68, 73};
constexpr Rgb GUIDE_SLIT{12, 12, 14};
constexpr Rgb SLOT_HIGHLIGHT{128, 132, 138};
constexpr Rgb SCREW{158, 160, 164};
constexpr Rgb SCREW_SLOT{46, 47, 50};
constexpr Rgb MARKING{238, 238, 232};

constexpr int SLOT_CORNER_RADIUS = 5;

// The pedestal around the quadrant, where its bitmap leaves the panel showing above the face: a
// shade darker than the face, its rails catching the light on the left, a seam where the face
// meets it.
constexpr Rgb SURROUND{64, 67, 72};
constexpr Rgb SEAM{24, 25, 28};
constexpr int RAIL_COLUMNS = 2;
constexpr std::array<std::array<int, 2>, 2> SURROUND_SCREW_CENTRES{{{11, 14}, {332, 14}}};

constexpr TextStyle SPEED_BRAKE_LETTERING{.height = 10, .width_num = 2, .line_gap = 5};
constexpr TextStyle THRUST_LETTERING = SPEED_BRAKE_LETTERING;
constexpr TextStyle FLAPS_LETTERING{.height = 10, .width_num = 7, .width_den = 4, .line_gap = 5};
constexpr TextStyle FLAP_END_LETTERING{
    .height = 9, .width_num = 7, .width_den = 4, .letter_gap = 3};

void paint_face(Canvas& c) {
  const int rows = PANEL_HEIGHT - FACE_TOP;
  for (int y = FACE_TOP; y < PANEL_HEIGHT; ++y) {
    // A little lighter at the top, where the cockpit light falls.
    const Rgb row = scaled(FACE, 1060 - 120 * (y - FACE_TOP) / rows);
    for (int x = 0; x < PANEL_WIDTH; ++x) c.paint(x, y, row);
  }
  bevel(c, {0, FACE_TOP, PANEL_WIDTH - 1, PANEL_HEIGHT - 1}, FACE_EDGE_LIGHT, FACE_EDGE_DARK);
  for (int x = 1; x < PANEL_WIDTH - 1; ++x)
    c.paint(x, FACE_TOP + 1, mix(FACE, FACE_EDGE_LIGHT, 1, 2));
}

// A dark groove, its upper and left walls in shadow, with the lever's guide slit down the middle
// and the panel catching the light along its lower and right edges.
void paint_slot(Canvas& c, const Box& slot) {
  const int slit_width = std::max(4, slot.width() / 5) / 2 * 2;
  const Box slit{slot.left + (slot.width() - slit_width) / 2, slot.top + 6,
                 slot.left + (slot.width() + slit_width) / 2 - 1, slot.bottom - 6};
  for (int y = slot.top; y <= slot.bottom + 1; ++y) {
    for (int x = slot.left; x <= slot.right + 1; ++x) {
      if (in_rounded_box(slot, SLOT_CORNER_RADIUS, x, y)) {
        const int shadow = std::min(y - slot.top, 2 * (x - slot.left));
        Rgb colour = shadow < 4 ? mix(GROOVE_SHADOW, GROOVE, shadow, 4) : GROOVE;
        if (x == slot.right || y == slot.bottom) colour = GROOVE_LIP;
        if (in_rounded_box(slit, slit_width / 2, x, y)) colour = GUIDE_SLIT;
        c.paint(x, y, colour);
      } else if (in_rounded_box(slot, SLOT_CORNER_RADIUS, x - 1, y) ||
                 in_rounded_box(slot, SLOT_CORNER_RADIUS, x, y - 1)) {
        c.paint(x, y, SLOT_HIGHLIGHT);
      }
    }
  }
}

// A domed head lit from the upper left, its slot turned a quarter off the vertical.
void paint_screw(Canvas& c, int cx, int cy) {
  const int centre_x16 = 16 * cx + 8;
  const int centre_y16 = 16 * cy + 8;
  const int radius16 = 16 * SCREW_RADIUS + 8;
  for (int y = cy - SCREW_RADIUS - 1; y <= cy + SCREW_RADIUS + 1; ++y) {
    for (int x = cx - SCREW_RADIUS - 1; x <= cx + SCREW_RADIUS + 1; ++x) {
      const int cover = disc_coverage(x, y, centre_x16, centre_y16, radius16);
      const int dx = 16 * x + 8 - centre_x16;
      const int dy = 16 * y + 8 - centre_y16;
      // Recess: a soft shadow just outside the head, to the lower right.
      if (cover == 0) {
        if (disc_coverage(x - 1, y - 1, centre_x16, centre_y16, radius16) > 0) {
          c.paint(x, y, mix(c.at(x, y), FACE_EDGE_DARK, 1, 2));
        }
        continue;
      }
      Rgb head = scaled(SCREW, 1000 - 320 * (dx + dy) / (2 * radius16));
      const bool in_slot =
          std::abs(dx + dy) <= 14 && dx * dx + dy * dy < (radius16 - 24) * (radius16 - 24);
      if (in_slot) head = SCREW_SLOT;
      c.paint(x, y, mix(c.at(x, y), head, cover, DISC_SAMPLES));
    }
  }
}

// A T on its side: the bar upright at the left, the stem pointing right at the slot.
void paint_stop_mark(Canvas& c, const Box& mark) {
  constexpr int BAR_COLUMNS = 3;
  const int stem_rows = mark.height() % 2 == 0 ? 4 : 3;
  const int stem_top = mark.top + (mark.height() - stem_rows) / 2;
  c.fill({mark.left, mark.top, mark.left + BAR_COLUMNS - 1, mark.bottom}, MARKING);
  c.fill({mark.left + BAR_COLUMNS, stem_top, mark.right, stem_top + stem_rows - 1}, MARKING);
}

// A wedge: full height where it meets the slot, narrowing to its middle row at the far end, its
// slanted edges smoothed into whatever lies beneath.
void paint_tick(Canvas& c, const TickColumns& columns, const TickRows& rows) {
  const int width16 = 16 * (columns.right - columns.left + 1);
  const int height = rows.bottom - rows.top + 1;
  // Sixteenths of a pixel from the tick's middle; a little over full height at the slot so that
  // the first columns are solid.
  const int middle16 = 8 * height;
  const int base16 = 8 * height + 12;
  const int tip16 = height % 2 == 0 ? 16 : 8;
  for (int y = rows.top; y <= rows.bottom; ++y) {
    for (int x = columns.left; x <= columns.right; ++x) {
      int cover = 0;
      for (int i = 0; i < 8; ++i) {
        const int along16 = 16 * (x - columns.left) + 2 * i + 1;
        const int from_slot16 = columns.slot_on_right ? width16 - along16 : along16;
        const int reach16 = base16 - (base16 - tip16) * from_slot16 / width16;
        for (int j = 0; j < 8; ++j) {
          if (std::abs(16 * (y - rows.top) + 2 * j + 1 - middle16) <= reach16) ++cover;
        }
      }
      if (cover > 0) c.paint(x, y, mix(c.at(x, y), MARKING, cover, DISC_SAMPLES));
    }
  }
}

// The double-T: a bar above and below joined by a short stem.
void paint_double_t(Canvas& c, const TickRows& rows) {
  const int right = DOUBLE_T_LEFT + DOUBLE_T_WIDTH - 1;
  const int stem = DOUBLE_T_LEFT + DOUBLE_T_WIDTH / 2 - 1;
  c.fill({DOUBLE_T_LEFT, rows.top, right, rows.top}, MARKING);
  c.fill({DOUBLE_T_LEFT, rows.bottom, right, rows.bottom}, MARKING);
  c.fill({stem, rows.top + 1, stem + 1, rows.bottom - 1}, MARKING);
}

}  // namespace

Canvas throttle_surround() {
  Canvas c(PANEL_WIDTH, PANEL_HEIGHT);
  const int seam = FACE_TOP - 1;
  for (int y = 0; y < seam; ++y) {
    c.fill({0, y, PANEL_WIDTH - 1, y}, scaled(SURROUND, 1060 - 160 * y / seam));
  }
  c.fill({0, seam, PANEL_WIDTH - 1, seam}, SEAM);
  for (int x = 0; x < RAIL_COLUMNS; ++x) {
    c.fill({x, 0, x, seam - 1}, mix(SURROUND, FACE_EDGE_LIGHT, 2 - x, 3));
    c.fill({PANEL_WIDTH - 1 - x, 0, PANEL_WIDTH - 1 - x, seam - 1}, FACE_EDGE_DARK);
  }
  c.fill({0, 0, PANEL_WIDTH - 1, 0}, mix(SURROUND, FACE_EDGE_LIGHT, 2, 3));
  for (const auto& [x, y] : SURROUND_SCREW_CENTRES) paint_screw(c, x, y);
  return c;
}

Canvas throttle_background() {
  Canvas c(PANEL_WIDTH, PANEL_HEIGHT);
  paint_face(c);
  for (const Box& slot : {SPEED_BRAKE_SLOT, LEFT_THRUST_SLOT, RIGHT_THRUST_SLOT, FLAP_SLOT}) {
    paint_slot(c, slot);
  }
  for (const auto& [x, y] : SCREW_CENTRES) paint_screw(c, x, y);

  paint_stop_mark(c, TOP_STOP_MARK);
  paint_stop_mark(c, BOTTOM_STOP_MARK);
  draw_stacked(c, SPD_LETTERS.left, SPD_LETTERS.top, "SPD", SPEED_BRAKE_LETTERING, MARKING);
  draw_stacked(c, BRK_LETTERS.left, BRK_LETTERS.top, "BRK", SPEED_BRAKE_LETTERING, MARKING);

  for (const TickRows& rows : THRUST_TICKS) {
    for (const TickColumns& columns : TICK_COLUMNS) paint_tick(c, columns, rows);
    if (rows.double_t) paint_double_t(c, rows);
  }
  draw_stacked(c, THRUST_LETTERS.left, THRUST_LETTERS.top, "THRUST", THRUST_LETTERING, MARKING);

  draw_text(c, UP_LETTERS.left, UP_LETTERS.top, "UP", FLAP_END_LETTERING, MARKING);
  draw_stacked(c, FLAPS_LETTERS.left, FLAPS_LETTERS.top, "FLAPS", FLAPS_LETTERING, MARKING);
  draw_text(c, DN_LETTERS.left, DN_LETTERS.top, "DN", FLAP_END_LETTERING, MARKING);
  return c;
}

}  // namespace art
