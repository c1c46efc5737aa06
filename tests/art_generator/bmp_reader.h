// A strict reader for the bitmaps the art generator writes: every header field is kept so that
// the tests can check it, and rows come back top first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace art_test {

struct Colour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

std::string describe(Colour c);
int luma(Colour c);
inline bool is_black(Colour c) {
  return c == Colour{};
}

struct Bmp {
  std::vector<std::uint8_t> bytes;  // the whole file

  // BITMAPFILEHEADER
  std::uint16_t signature = 0;
  std::uint32_t file_size = 0;
  std::uint32_t reserved = 0;
  std::uint32_t pixel_offset = 0;
  // BITMAPINFOHEADER
  std::uint32_t info_size = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 0;
  std::uint16_t bits_per_pixel = 0;
  std::uint32_t compression = 0;
  std::uint32_t image_size = 0;
  std::int32_t x_pixels_per_metre = 0;
  std::int32_t y_pixels_per_metre = 0;
  std::uint32_t colours_used = 0;
  std::uint32_t colours_important = 0;

  std::vector<Colour> palette;
  bool palette_reserved_bytes_zero = true;
  bool row_padding_zero = true;
  std::vector<Colour> pixels;  // top row first

  Colour at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

std::vector<std::uint8_t> read_file(const std::filesystem::path& path);

// Throws std::runtime_error naming what is wrong when the file is not a bitmap this reader knows:
// uncompressed, 8 or 24 bits per pixel, bottom-up.
Bmp read_bmp(const std::filesystem::path& path);

}  // namespace art_test
