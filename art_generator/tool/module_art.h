// Every bitmap of every module, and one view of each gauge put together the way the host draws it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "bitmap.h"
#include "canvas.h"
#include "gauge_art_list.h"

namespace art {

// One bitmap drawn at a place in the gauge, for the assembled view on the contact sheet.
struct Placement {
  std::uint16_t id = 0;
  int x = 0;
  int y = 0;
};

struct ModuleArt {
  explicit ModuleArt(std::string_view module_name) : name(module_name) {}

  void add(std::uint16_t id, Bitmap bitmap);
  // An icon's frames: frame i under base_id + i.
  void add_frames(std::uint16_t base_id, std::vector<Bitmap> frames);
  const Bitmap& bitmap(std::uint16_t id) const;

  std::string_view name;
  std::vector<ModuleBitmap> bitmaps;
  std::vector<Placement> assembled;  // background first
};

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
