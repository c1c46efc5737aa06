// A run of bitmap resources numbered from `id`: a still image (count 1) or an icon's frames.
#pragma once

#include <cstdint>

namespace resource_ids {

struct BitmapRun {
  std::uint16_t id;
  std::uint16_t count;  // bitmaps id, id + 1, ... id + count - 1
};

}  // namespace resource_ids
