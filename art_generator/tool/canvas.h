// An RGB image that starts transparent. Art goes on with paint(), which can never leave a
// transparent pixel; only clear() makes one, so every hole in the art is deliberate.
#pragma once

#include <vector>

#include "colour.h"
#include "geometry.h"

namespace art {

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Box bounds() const { return {0, 0, width_ - 1, height_ - 1}; }

  Rgb at(int x, int y) const { return pixels_[index(x, y)]; }
  const std::vector<Rgb>& rows() const { return pixels_; }  // top row first, left to right
  void paint(int x, int y, Rgb c) { pixels_[index(x, y)] = visible(c); }
  void clear(int x, int y) { pixels_[index(x, y)] = transparent; }

  void fill(const Box& box, Rgb c);
  // Copies every pixel of `art`, transparent ones included, with its top left at (x, y).
  void copy(const Canvas& art, int x, int y);
  // Draws `art` as the host does: transparent pixels leave what lies beneath; clipped to bounds.
  void overlay(const Canvas& art, int x, int y);
  Canvas cropped(const Box& box) const;
  // Stretched to width x height nearest-neighbour, each pixel picked as the host picks it when it
  // draws a gauge at a size not its own.
  Canvas scaled_to(int width, int height) const;

  friend bool operator==(const Canvas&, const Canvas&) = default;

 private:
  std::size_t index(int x, int y) const;

  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

}  // namespace art
