// A bitmap ready to draw: its pixels and, per row, the spans that are not pure black, found once
// when the bitmap is loaded so that drawing a transparent image is a few copies per row.
#pragma once

#include <cstdint>
#include <vector>

#include "host/drawing/image.h"

namespace host {

struct Run {
  std::int32_t start = 0;
  std::int32_t length = 0;
};

struct Sprite {
  Image image;
  std::vector<Run> runs;  // the non-black spans of all rows, top row first
  std::vector<std::uint32_t>
      row_runs;  // row y's spans are runs[row_runs[y]] to runs[row_runs[y + 1]]
};

Sprite make_sprite(Image image);

}  // namespace host
