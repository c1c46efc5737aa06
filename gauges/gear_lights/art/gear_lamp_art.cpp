/*
 * Paints the landing gear lights' bitmaps and arranges them for the art generator. One routine
 * paints the unlit face, both into the background's housings and into each lamp frame, which keeps
 * the two identical. Frames 1 and 2 add a coloured legend to that face. Ids and positions come
 * from the gauge's own headers, so the art follows the records when a lamp moves.
 */
#include "gear_lamp_art.h"

#include <array>
#include <cstdint>

#include "gauge_art.h"
#include "gauges/gear_lights/facts.h"
#include "gauges/gear_lights/resource_ids.h"
#include "geometry.h"
#include "pixel_font.h"

namespace art {
namespace {

namespace ids = resource_ids::gear_lights;
namespace at = facts::gear_lights;

// The side lamps' bitmaps overhang this size by a column: the left one starts at x = -1 and the
// right one ends at 35 + 22 = 57. Their faces still fit, in columns 1-18 and 37-54.
constexpr int GAUGE_WIDTH = 56;
constexpr int GAUGE_HEIGHT = 78;

constexpr int LAMP_WIDTH = 22;
constexpr int LAMP_HEIGHT = 42;
constexpr int FACE_LEFT = 2;  // columns 0-1 and 20-21 stay transparent
constexpr int FACE_WIDTH = 18;

struct Lamp {
  std::uint16_t id;
  int x;  // where the host draws the lamp; its face lies over the housing
  int y;
};
constexpr std::array<Lamp, 3> LAMPS{{{ids::TOP_LAMP, at::TOP_LAMP_AT.x, at::TOP_LAMP_AT.y},
                                     {ids::LEFT_LAMP, at::LEFT_LAMP_AT.x, at::LEFT_LAMP_AT.y},
                                     {ids::RIGHT_LAMP, at::RIGHT_LAMP_AT.x, at::RIGHT_LAMP_AT.y}}};

constexpr Rgb FACE{60, 61, 71};
constexpr Rgb LEFT_EDGE{100, 100, 107};
constexpr Rgb RIGHT_EDGE{123, 123, 130};
constexpr Rgb TOP_BOTTOM_EDGE{75, 75, 81};
constexpr Rgb INNER_LEFT_LINE{59, 60, 67};
constexpr Rgb IN_TRANSIT{255, 0, 0};
constexpr Rgb DOWN{0, 255, 0};

struct Legend {
  std::string_view letters;
  int top;
  Rgb colour;
};
constexpr int LEGEND_LEFT = 9;
// Indexed by frame - 1, so the order must match the gauge's values: 1 in transit, 2 down.
constexpr std::array<Legend, 2> LEGENDS{{{"TRAN", 6, IN_TRANSIT}, {"DOWN", 5, DOWN}}};
constexpr TextStyle LEGEND_TEXT{};

// The unlit face, 18 x 42, with its four corners transparent.
void paint_face(Canvas& c, int left, int top) {
  const int right = FACE_WIDTH - 1;
  const int bottom = LAMP_HEIGHT - 1;
  for (int y = 0; y <= bottom; ++y) {
    for (int x = 0; x <= right; ++x) {
      const bool edge_row = y == 0 || y == bottom;
      if (edge_row && (x == 0 || x == right)) continue;
      // The order of the tests decides who wins: the top and bottom rows keep one colour right
      // across, and the side and inner lines apply only to the rows between.
      Rgb colour = FACE;
      if (edge_row) {
        colour = TOP_BOTTOM_EDGE;
      } else if (x == 0) {
        colour = LEFT_EDGE;
      } else if (x == right) {
        colour = RIGHT_EDGE;
      } else if (x == 1) {
        colour = INNER_LEFT_LINE;
      }
      c.paint(left + x, top + y, colour);
    }
  }
}

// Every colour of a lamp frame; the frames are 8-bit images.
const std::vector<Rgb>& gear_lamp_palette() {
  // Built once, on first use. A colour added to the face or to a legend belongs in this list as
  // well.
  static const std::vector<Rgb> palette{
      transparent, FACE, LEFT_EDGE, RIGHT_EDGE, TOP_BOTTOM_EDGE, INNER_LEFT_LINE, IN_TRANSIT, DOWN};
  return palette;
}

// Each housing lies exactly under its lamp's face, so an unlit lamp changes nothing on screen.
Canvas gear_background() {
  Canvas c(GAUGE_WIDTH, GAUGE_HEIGHT);
  // The top lamp at (17, 1), for example, gets its housing at (19, 1), covering columns 19-36 and
  // rows 1-42.
  for (const Lamp& lamp : LAMPS) paint_face(c, lamp.x + FACE_LEFT, lamp.y);
  return c;
}

// 0 unlit, 1 in transit, 2 down.
Canvas gear_lamp_frame(int frame) {
  Canvas c(LAMP_WIDTH, LAMP_HEIGHT);
  paint_face(c, FACE_LEFT, 0);
  if (frame > 0) {
    // Frame 0 and negative numbers stay unlit; a frame above 2 makes at() throw std::out_of_range.
    const Legend& legend = LEGENDS.at(static_cast<std::size_t>(frame - 1));
    draw_stacked(c, LEGEND_LEFT, legend.top, legend.letters, LEGEND_TEXT, legend.colour);
  }
  return c;
}

}  // namespace

Canvas gear_lights_unlit() {
  Canvas c = gear_background();
  for (const Lamp& lamp : LAMPS) c.overlay(gear_lamp_frame(0), lamp.x, lamp.y);
  return c;
}

ModuleArt gear_lamp_art() {
  ModuleArt m(at::MODULE);
  m.add(ids::BACKGROUND, gear_background());
  for (const Lamp& lamp : LAMPS) {
    std::vector<Bitmap> frames;
    // The frames are added in the order of the values the gauge's callback returns, three for each
    // lamp as its record declares.
    for (int f = 0; f < 3; ++f) frames.emplace_back(gear_lamp_frame(f), gear_lamp_palette());
    m.add_frames(lamp.id, std::move(frames));
  }
  // Nose gear down, left main in transit, right main unlit.
  m.assembled = {{ids::BACKGROUND, 0, 0}};
  // Counts the frame down as the lamp index goes up, relying on a lamp's frames having consecutive
  // ids: 0x1402 for the top, 0x1601 for the left, 0x1800 for the right.
  for (std::size_t i = 0; i < LAMPS.size(); ++i) {
    m.assembled.push_back(
        {static_cast<std::uint16_t>(LAMPS[i].id + 2 - i), LAMPS[i].x, LAMPS[i].y});
  }
  return m;
}

std::vector<ModuleArt> gear_lights_modules() {
  std::vector<ModuleArt> modules;
  modules.push_back(gear_lamp_art());
  return modules;
}

std::vector<KitPiece> gear_lights_kit() {
  std::vector<KitPiece> pieces;
  // The kit piece is the unlit picture, not the assembled one above with its lit lamps.
  pieces.push_back({facts::gear_lights::MODULE, gear_lights_unlit()});
  return pieces;
}

}  // namespace art
