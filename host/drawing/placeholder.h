// What a panel shows where a gauge it names cannot run here: the gauge's rectangle outlined and
// lightly hatched, the background showing between the strokes, with module!gauge written inside.
#pragma once

#include <string_view>

#include "host/drawing/image.h"

namespace host {

// The side of a placeholder whose line gives no size (square, as its gauge's aspect is unknown).
inline constexpr int PLACEHOLDER_SIDE = 64;

inline constexpr Pixel PLACEHOLDER_INK = rgb(255, 0, 255);
inline constexpr Pixel PLACEHOLDER_LABEL_INK = rgb(255, 255, 255);
inline constexpr Pixel PLACEHOLDER_LABEL_GROUND = rgb(64, 0, 64);

// A picture of width x height: the outline, a diagonal hatch every 8 pixels, and the label in
// capitals along the top, cut at the rectangle's edge. What it leaves is NOTHING.
Image placeholder_picture(int width, int height, std::string_view label);

}  // namespace host
