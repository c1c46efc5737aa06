#include "module_art.h"

#include <stdexcept>
#include <string>

#include "gauges/engine_fire/art/fire_handle_art.h"
#include "gauges/engine_warning/art/warning_lamp_art.h"
#include "gauges/gear_lights/art/gear_lamp_art.h"
#include "gauges/throttle/art/throttle_art.h"

namespace art {

std::vector<ModuleArt> all_module_art() {
  std::vector<ModuleArt> modules;
  modules.push_back(throttle_art());
  for (const FireEngine& engine : FIRE_ENGINES) modules.push_back(fire_handle_art(engine));
  modules.push_back(gear_lamp_art());
  for (const WarningEngine& engine : WARNING_ENGINES) modules.push_back(warning_lamp_art(engine));
  return modules;
}

void ModuleArt::add(std::uint16_t id, Bitmap bitmap) {
  bitmaps.push_back({id, std::move(bitmap)});
}

void ModuleArt::add_frames(std::uint16_t base_id, std::vector<Bitmap> frames) {
  for (std::size_t i = 0; i < frames.size(); ++i) {
    add(static_cast<std::uint16_t>(base_id + i), std::move(frames[i]));
  }
}

const Bitmap& ModuleArt::bitmap(std::uint16_t id) const {
  for (const ModuleBitmap& b : bitmaps) {
    if (b.id == id) return b.bitmap;
  }
  throw std::logic_error(std::string(name) + " has no bitmap " + std::to_string(id));
}

}  // namespace art
