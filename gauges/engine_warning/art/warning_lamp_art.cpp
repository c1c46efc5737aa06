#include "warning_lamp_art.h"

#include <algorithm>

#include "gauge_art.h"
#include "geometry.h"
#include "shading.h"

namespace art {
namespace {

constexpr int LAMP_SIZE = 13;
constexpr Rgb BODY{250, 127, 6};
constexpr Rgb HIGHLIGHT{244, 233, 222};
// Unlit, the amber lens is dark and only the cockpit's light catches it.
constexpr Rgb UNLIT_BODY{96, 58, 22};
constexpr Rgb UNLIT_HIGHLIGHT{150, 132, 112};

// The disc, in sixteenths of a pixel: centred on the square, a shade larger than it so that only
// the corners fall outside.
constexpr int CENTRE16 = 8 * LAMP_SIZE;
constexpr int RADIUS16 = 106;
constexpr int RIM_FROM16 = 80;     // the lens darkens from here outwards
constexpr int RIM_DARKEST = 450;   // per-mille of the body colour at the very edge
constexpr int FAINTEST_EDGE = 40;  // per-mille: the last pixels inside the square still glow

struct Highlight {
  Box box;
  int centre_x;
  int centre_y;
};
constexpr Highlight HIGHLIGHTS[] = {
    {{9, 3, 11, 5}, 10, 4},
    {{1, 6, 3, 10}, 2, 8},
};

// Transparent: where the disc leaves the square, plus one pixel the lens never reaches.
constexpr int CORNERS[][2] = {{0, 0},  {1, 0},  {0, 1},   {11, 0},  {12, 0},  {12, 1}, {0, 11},
                              {0, 12}, {1, 12}, {12, 10}, {12, 11}, {11, 12}, {12, 12}};

int lens_shade(int x, int y) {
  const int dx = 16 * x + 8 - CENTRE16;
  const int dy = 16 * y + 8 - CENTRE16;
  const int distance16 = isqrt(dx * dx + dy * dy);
  if (distance16 <= RIM_FROM16) return 1000;
  const int toward_edge = std::min(distance16, RADIUS16) - RIM_FROM16;
  return 1000 - (1000 - RIM_DARKEST) * toward_edge / (RADIUS16 - RIM_FROM16);
}

Canvas warning_lamp(Rgb body, Rgb highlight) {
  Canvas c(LAMP_SIZE, LAMP_SIZE);
  for (int y = 0; y < LAMP_SIZE; ++y) {
    for (int x = 0; x < LAMP_SIZE; ++x) {
      const int cover = disc_coverage(x, y, CENTRE16, CENTRE16, RADIUS16);
      const int shade = std::max(FAINTEST_EDGE, lens_shade(x, y) * cover / DISC_SAMPLES);
      c.paint(x, y, scaled(body, shade));
    }
  }
  for (const Highlight& h : HIGHLIGHTS) {
    for (int y = h.box.top; y <= h.box.bottom; ++y) {
      for (int x = h.box.left; x <= h.box.right; ++x) {
        const int away = std::abs(x - h.centre_x) + std::abs(y - h.centre_y);
        c.paint(x, y, mix(c.at(x, y), highlight, 4 - away, 4));
      }
    }
  }
  for (const auto& [x, y] : CORNERS) c.clear(x, y);
  return c;
}

}  // namespace

Canvas warning_lamp_unlit() {
  return warning_lamp(UNLIT_BODY, UNLIT_HIGHLIGHT);
}

ModuleArt warning_lamp_art(const WarningEngine& engine) {
  ModuleArt m(engine.module);
  m.add(engine.background_id, Canvas(LAMP_SIZE, LAMP_SIZE));
  m.add(engine.lamp_id, warning_lamp(BODY, HIGHLIGHT));
  m.assembled = {{engine.background_id, 0, 0}, {engine.lamp_id, 0, 0}};
  return m;
}

std::vector<ModuleArt> engine_warning_modules() {
  std::vector<ModuleArt> modules;
  for (const WarningEngine& engine : WARNING_ENGINES) modules.push_back(warning_lamp_art(engine));
  return modules;
}

std::vector<KitPiece> engine_warning_kit() {
  std::vector<KitPiece> pieces;
  for (const WarningEngine& engine : WARNING_ENGINES) {
    pieces.push_back({engine.module, warning_lamp_unlit()});
  }
  return pieces;
}

}  // namespace art
