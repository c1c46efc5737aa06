// The host's picture type, independent of any platform: 32-bit pixels, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

// 0xAARRGGBB. Alpha is 0xFF where something was drawn and 0 where nothing was, so that what a
// gauge leaves empty stays see-through on a panel and in a PNG.
using Pixel = std::uint32_t;
inline constexpr Pixel NOTHING = 0;

// 256 MiB of pixels: more than any panel needs, and little enough for a 32-bit process.
inline constexpr long long MAX_PIXELS = 1LL << 26;
// The most a bitmap file may hold: the largest picture at 32 bits a pixel, its headers and palette.
inline constexpr std::uint64_t MAX_BITMAP_FILE_BYTES = (MAX_PIXELS << 2) + (1u << 20);

constexpr Pixel rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return 0xFF000000u | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}
constexpr bool is_pure_black(Pixel p) {
  return (p & 0x00FFFFFFu) == 0;
}
constexpr std::uint32_t red(Pixel p) {
  return (p >> 16) & 0xFF;
}
constexpr std::uint32_t green(Pixel p) {
  return (p >> 8) & 0xFF;
}
constexpr std::uint32_t blue(Pixel p) {
  return p & 0xFF;
}

// A rectangle of an image's pixels; none when its width or height is not above 0.
struct ImageRect {
  long long x = 0;
  long long y = 0;
  long long width = 0;
  long long height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const ImageRect&) const = default;
};
// The least rectangle that holds both; either may be empty.
ImageRect joined(const ImageRect& a, const ImageRect& b);
// The part of `r` on an image of width x height.
ImageRect clipped(const ImageRect& r, long long width, long long height);

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // row by row, top row first

  Image() = default;
  // Throws HostError for a negative size or more than MAX_PIXELS.
  Image(int w, int h, Pixel fill = NOTHING);

  bool contains(long long x, long long y) const {
    return x >= 0 && y >= 0 && x < width && y < height;
  }
  Pixel at(int x, int y) const { return pixels[index(x, y)]; }
  Pixel& at(int x, int y) { return pixels[index(x, y)]; }
  const Pixel* row(int y) const { return pixels.data() + index(0, y); }
  Pixel* row(int y) { return pixels.data() + index(0, y); }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  }
};

// Each pixel repeated `factor` times across and down.
Image zoomed(const Image& image, int factor);

}  // namespace host
