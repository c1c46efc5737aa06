// Drawing bitmaps onto a canvas. Positions are 64-bit so that any offset a gauge produces can be
// clipped without overflow; whatever falls outside the canvas is not drawn.
#pragma once

#include <cstdint>

#include "host/core/image.h"
#include "host/core/sprite.h"

namespace host {

// With `transparent`, pure black pixels of the sprite leave the canvas as it was.
void draw_sprite(Image& canvas, const Sprite& sprite, long long x, long long y, bool transparent);

// Nearest-neighbour scale of `picture` to w x h at (x, y); pixels where nothing was drawn
// (NOTHING) leave the canvas as it was.
void draw_scaled(Image& canvas, const Image& picture, long long x, long long y, int w, int h);

}  // namespace host
