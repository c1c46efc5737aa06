/*
 * Scans each row once for its non-black spans, then moves the image into the sprite.
 */
#include "host/drawing/sprite.h"

namespace host {

Sprite make_sprite(Image image) {
  Sprite s;
  s.row_runs.reserve(static_cast<std::size_t>(image.height) + 1);
  for (int y = 0; y < image.height; ++y) {
    s.row_runs.push_back(static_cast<std::uint32_t>(s.runs.size()));
    const Pixel* row = image.row(y);
    int x = 0;
    while (x < image.width) {
      while (x < image.width && is_pure_black(row[x])) ++x;
      const int start = x;
      while (x < image.width && !is_pure_black(row[x])) ++x;
      // Black pixels at the end of a row leave an empty span, which is not stored.
      if (x > start) s.runs.push_back({start, x - start});
    }
  }
  // Closes the last row's range.
  s.row_runs.push_back(static_cast<std::uint32_t>(s.runs.size()));
  s.image = std::move(image);
  return s;
}

}  // namespace host
