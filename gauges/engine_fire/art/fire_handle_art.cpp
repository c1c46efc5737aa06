// Only the two lit plates ever show: the background and both unlit frames are transparent, so the
// gauge draws nothing over the panel until a plate lights.
#include "fire_handle_art.h"

#include <string_view>

#include "gauge_art.h"
#include "pixel_font.h"
#include "shading.h"

namespace art {
namespace {

constexpr int GAUGE_WIDTH = 37;
constexpr int GAUGE_HEIGHT = 78;
constexpr int HANDLE_WIDTH = 37;
constexpr int HANDLE_HEIGHT = 30;
constexpr int BOTTLE_SIZE = 26;
constexpr int BOTTLE_X = facts::engine_fire::BOTTLE_AT.x;  // where the host draws the button
constexpr int BOTTLE_Y = facts::engine_fire::BOTTLE_AT.y;

constexpr Rgb WHITE{255, 255, 255};
constexpr Rgb HANDLE_LETTERING{252, 250, 246};
constexpr Rgb BOTTLE{122, 124, 128};
constexpr Rgb BOTTLE_LETTERING{234, 234, 224};

constexpr TextStyle HANDLE_TEXT{.line_gap = 2};
constexpr TextStyle BOTTLE_TEXT{.strike = &small_strike, .height = 5, .line_gap = 3};

// A lit plate: lighter towards the top, a one-pixel bevel, three lines of centred capitals.
Canvas plate(int width, int height, Rgb colour, Rgb ink, const TextStyle& style,
             const std::array<std::string_view, 3>& lines) {
  Canvas c(width, height);
  for (int y = 0; y < height; ++y) {
    c.fill({0, y, width - 1, y}, scaled(colour, 1080 - 200 * y / (height - 1)));
  }
  bevel(c, c.bounds(), mix(colour, WHITE, 2, 5), scaled(colour, 560));
  const int block = 3 * style.height + 2 * style.line_gap;
  int y = (height - block + 1) / 2;
  for (std::string_view line : lines) {
    draw_text(c, (width - text_width(line, style)) / 2, y, line, style, ink);
    y += style.height + style.line_gap;
  }
  return c;
}

// Unlit, a plate keeps its paint but loses its glow: the body darker, the lettering dimmed into it.
constexpr int UNLIT_BODY = 520;      // per-mille of the lit colour
constexpr int UNLIT_LETTERING = 11;  // twentieths of the way from the unlit body to the lit ink
Rgb unlit(Rgb colour) {
  return scaled(colour, UNLIT_BODY);
}
Rgb unlit_ink(Rgb colour, Rgb ink) {
  return mix(unlit(colour), ink, UNLIT_LETTERING, 20);
}

Canvas handle_plate(const FireEngine& engine, Rgb colour, Rgb ink) {
  return plate(HANDLE_WIDTH, HANDLE_HEIGHT, colour, ink, HANDLE_TEXT,
               {engine.engine_lettering, "FIRE", "PUSH"});
}

Canvas bottle_plate(Rgb colour, Rgb ink) {
  return plate(BOTTLE_SIZE, BOTTLE_SIZE, colour, ink, BOTTLE_TEXT, {"BOTTLE 1", "ARMED", "PUSH"});
}

}  // namespace

Canvas fire_handle_unlit(const FireEngine& engine) {
  Canvas c(GAUGE_WIDTH, GAUGE_HEIGHT);
  c.copy(handle_plate(engine, unlit(engine.plate), unlit_ink(engine.plate, HANDLE_LETTERING)),
         facts::engine_fire::HANDLE_AT.x, facts::engine_fire::HANDLE_AT.y);
  c.copy(bottle_plate(unlit(BOTTLE), unlit_ink(BOTTLE, BOTTLE_LETTERING)), BOTTLE_X, BOTTLE_Y);
  return c;
}

ModuleArt fire_handle_art(const FireEngine& engine) {
  ModuleArt m(engine.module);
  m.add(engine.background_id, Canvas(GAUGE_WIDTH, GAUGE_HEIGHT));
  m.add_frames(engine.handle_id, {Canvas(HANDLE_WIDTH, HANDLE_HEIGHT),
                                  handle_plate(engine, engine.plate, HANDLE_LETTERING)});
  m.add_frames(BOTTLE_ID,
               {Canvas(BOTTLE_SIZE, BOTTLE_SIZE), bottle_plate(BOTTLE, BOTTLE_LETTERING)});
  m.assembled = {
      {engine.background_id, 0, 0},
      {static_cast<std::uint16_t>(engine.handle_id + 1), 0, 0},
      {BOTTLE_ID + 1, BOTTLE_X, BOTTLE_Y},
  };
  return m;
}

std::vector<ModuleArt> engine_fire_modules() {
  std::vector<ModuleArt> modules;
  for (const FireEngine& engine : FIRE_ENGINES) modules.push_back(fire_handle_art(engine));
  return modules;
}

std::vector<KitPiece> engine_fire_kit() {
  std::vector<KitPiece> pieces;
  for (const FireEngine& engine : FIRE_ENGINES) {
    pieces.push_back({engine.module, fire_handle_unlit(engine)});
  }
  return pieces;
}

}  // namespace art
