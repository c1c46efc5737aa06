// Light and shape in integer arithmetic: cylinders lit from the upper left, smoothed disc edges by
// counting sub-pixel samples, rounded corners and bevels.
#pragma once

#include "canvas.h"

namespace art {

int isqrt(int n);

// A cylinder `extent` pixels across, lit from the upper left and the front: the colour of the
// pixel `offset` pixels from its left (or top) edge. `shine` (per-mille) sets the highlight.
Rgb cylinder_colour(Rgb base, int offset, int extent, int shine);

// How many of the 64 samples of pixel (x, y) lie inside a circle; centre and radius in
// sixteenths of a pixel, from the top left corner of pixel (0, 0).
int disc_coverage(int x, int y, int centre_x16, int centre_y16, int radius16);
inline constexpr int DISC_SAMPLES = 64;

// Whether pixel (x, y) lies inside `box` with its corners rounded off by `radius`.
bool in_rounded_box(const Box& box, int radius, int x, int y);

// A one-pixel rim: light along the top and left, dark along the bottom and right.
void bevel(Canvas& canvas, const Box& box, Rgb light, Rgb dark);

}  // namespace art
