// What each gauge draws, in its own folder's art/, and the list of the gauges, made from the
// registry of shipped modules (gauge_art_list.h): the build draws each gauge by a run of its own.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "gauge_art_list.h"
#include "module_art.h"

namespace art {

// A module's hardware as it looks unlit, at the gauge's own size, for the background kit; black
// where there is nothing to paint, either because the gauge's own bitmaps cover it or because the
// panel shows there.
struct KitPiece {
  std::string_view module;
  Canvas unlit;
};

// What each gauge's art/ draws: its modules' bitmaps, and their pieces of the kit.
#define X(gauge)                            \
  std::vector<ModuleArt> gauge##_modules(); \
  std::vector<KitPiece> gauge##_kit();
GAUGE_ART_FOLDERS
#undef X

struct GaugeArt {
  std::string_view gauge;  // its folder under gauges/
  std::vector<ModuleArt> (*modules)();
  std::vector<KitPiece> (*kit)();
};

// Every gauge, in the order of the registry of shipped modules.
std::span<const GaugeArt> gauge_art();
// Throws std::runtime_error, naming the gauges there are, for any other name.
const GaugeArt& gauge_art(std::string_view gauge);
// Every module of every gauge, in that order.
std::vector<ModuleArt> all_module_art();

}  // namespace art
