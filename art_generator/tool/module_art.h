// A module's bitmaps, and one view of its gauge put together the way the host draws it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "bitmap.h"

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

}  // namespace art
