/*
 * Stores a module's bitmaps in the order they are added and finds them by id.
 */
#include "module_art.h"

#include <stdexcept>
#include <string>

namespace art {

void ModuleArt::add(std::uint16_t id, Bitmap bitmap) {
  bitmaps.push_back({id, std::move(bitmap)});
}

void ModuleArt::add_frames(std::uint16_t base_id, std::vector<Bitmap> frames) {
  for (std::size_t i = 0; i < frames.size(); ++i) {
    add(static_cast<std::uint16_t>(base_id + i), std::move(frames[i]));
  }
}

// The first match wins. Adding another bitmap can move the stored ones and leave the returned
// reference dangling.
const Bitmap& ModuleArt::bitmap(std::uint16_t id) const {
  for (const ModuleBitmap& b : bitmaps) {
    if (b.id == id) return b.bitmap;
  }
  throw std::logic_error(std::string(name) + " has no bitmap " + std::to_string(id));
}

}  // namespace art
