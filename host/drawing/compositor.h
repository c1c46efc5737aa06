// Drawing bitmaps onto a canvas. Positions are 64-bit so that any offset a gauge produces can be
// clipped without overflow; whatever falls outside the canvas is not drawn.
#pragma once

#include <cstdint>
#include <span>

#include "host/drawing/image.h"
#include "host/drawing/sprite.h"

namespace host {

// With `transparent`, pure black pixels of the sprite leave the canvas as it was.
void draw_sprite(Image& canvas, const Sprite& sprite, long long x, long long y, bool transparent);

// Nearest-neighbour scale of `picture` to w x h at (x, y); pixels where nothing was drawn
// (NOTHING) leave the canvas as it was.
void draw_scaled(Image& canvas, const Image& picture, long long x, long long y, int w, int h);

// A picture to scale onto the canvas, as draw_scaled takes it.
struct ScaledLayer {
  const Image* picture = nullptr;
  long long x = 0;
  long long y = 0;
  int w = 0;
  int h = 0;
  // No pixel of the picture is NOTHING, as in a decoded bitmap: its rows need no looking through.
  bool opaque = false;
};
// draw_scaled of each layer in turn, the same pixels, drawn a canvas row at a time: the layers
// over the first find the row still in the cache. With `clip`, only the pixels within it.
void draw_layers(Image& canvas, std::span<const ScaledLayer> layers);
void draw_layers(Image& canvas, std::span<const ScaledLayer> layers, const ImageRect& clip);

}  // namespace host
