/*
 * Keeps an image's pixels in one vector, row after row, and does the block operations on it.
 * Coordinates turn into offsets through index, which throws for a point outside the canvas, so
 * fill, copy and cropped fail on an area that sticks out, while overlay skips those pixels.
 */
#include "canvas.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace art {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

std::size_t Canvas::index(int x, int y) const {
  // Art is exact geometry: a stray coordinate is a drawing bug, not something to clip away.
  if (!bounds().contains(x, y)) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") outside a " + std::to_string(width_) + " x " +
                            std::to_string(height_) + " canvas");
  }
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
         static_cast<std::size_t>(x);
}

void Canvas::fill(const Box& box, Rgb c) {
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) paint(x, y, c);
  }
}

void Canvas::copy(const Canvas& art, int x, int y) {
  // Both corners inside, so every row is.
  static_cast<void>(index(x, y));
  // Checked before the first row is written, so art that does not fit throws and leaves this
  // canvas unchanged.
  static_cast<void>(index(x + art.width() - 1, y + art.height() - 1));
  for (int ay = 0; ay < art.height(); ++ay) {
    const auto from = art.pixels_.begin() + static_cast<std::ptrdiff_t>(art.index(0, ay));
    std::copy(from, from + art.width(),
              pixels_.begin() + static_cast<std::ptrdiff_t>(index(x, y + ay)));
  }
}

void Canvas::overlay(const Canvas& art, int x, int y) {
  for (int ay = 0; ay < art.height(); ++ay) {
    for (int ax = 0; ax < art.width(); ++ax) {
      const Rgb c = art.at(ax, ay);
      if (c != transparent && bounds().contains(x + ax, y + ay)) paint(x + ax, y + ay, c);
    }
  }
}

Canvas Canvas::cropped(const Box& box) const {
  Canvas out(box.width(), box.height());
  // Stored straight into pixels_, because paint would turn a transparent pixel into {1, 1, 1}.
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x)
      out.pixels_[out.index(x, y)] = at(box.left + x, box.top + y);
  }
  return out;
}

Canvas Canvas::scaled_to(int width, int height) const {
  Canvas out(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer division picks the source pixel: from 4 columns to 6, targets 0 to 5 read columns
      // 0, 0, 1, 2, 2, 3.
      out.pixels_[out.index(x, y)] = at(x * width_ / width, y * height_ / height);
    }
  }
  return out;
}

}  // namespace art
