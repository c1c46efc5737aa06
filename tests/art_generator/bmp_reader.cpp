/*
 * Turns a BMP file into a Bmp whose pixels run top row first. read_bmp loads the whole file
 * through read_file, then a Cursor walks the bytes in file order: headers, palette, pixel rows.
 * What would make decoding impossible throws, while oddities such as non-zero padding are only
 * recorded for the tests to judge. The colour helpers here are shared with the pixel checks.
 */
#include "bmp_reader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace art_test {
namespace {

// Reads little-endian numbers and moves on past them. It holds a reference to the bytes, so the
// vector must outlive it and must not be resized meanwhile.
class Cursor {
 public:
  Cursor(const std::vector<std::uint8_t>& bytes, std::string name)
      : bytes_(bytes), name_(std::move(name)) {}

  // Every other read goes through here, so this one bounds check covers them all, including a read
  // after a seek past the end.
  std::uint32_t u8() {
    if (at_ >= bytes_.size())
      throw std::runtime_error(name_ + ": ends early, at byte " + std::to_string(at_));
    return bytes_[at_++];
  }
  std::uint16_t u16() {
    // The low byte is read in its own statement because C++ does not fix the order in which the
    // operands of | are evaluated.
    const std::uint32_t low = u8();
    return static_cast<std::uint16_t>(low | u8() << 8);
  }
  std::uint32_t u32() {
    const std::uint32_t low = u16();
    return low | static_cast<std::uint32_t>(u16()) << 16;
  }
  std::int32_t s32() { return static_cast<std::int32_t>(u32()); }
  void seek(std::size_t at) { at_ = at; }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::string name_;
  std::size_t at_ = 0;
};

}  // namespace

std::string describe(Colour c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The weights add up to 1000 and the 500 rounds to nearest: (200, 0, 0) gives 60300 / 1000 = 60,
// and white gives 255.
int luma(Colour c) {
  return (299 * c.r + 587 * c.g + 114 * c.b + 500) / 1000;
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bmp read_bmp(const std::filesystem::path& path) {
  Bmp bmp;
  bmp.bytes = read_file(path);
  const std::string name = path.string();
  Cursor in(bmp.bytes, name);

  bmp.signature = in.u16();
  bmp.file_size = in.u32();
  bmp.reserved = in.u32();
  bmp.pixel_offset = in.u32();
  bmp.info_size = in.u32();
  bmp.width = in.s32();
  bmp.height = in.s32();
  bmp.planes = in.u16();
  bmp.bits_per_pixel = in.u16();
  bmp.compression = in.u32();
  bmp.image_size = in.u32();
  bmp.x_pixels_per_metre = in.s32();
  bmp.y_pixels_per_metre = in.s32();
  bmp.colours_used = in.u32();
  bmp.colours_important = in.u32();

  // These checks come before the sizes are used, since a negative width or height would turn into
  // a huge unsigned number below.
  if (bmp.info_size != 40) throw std::runtime_error(name + ": not a BITMAPINFOHEADER");
  if (bmp.width <= 0 || bmp.height <= 0)
    throw std::runtime_error(name + ": not a bottom-up bitmap");
  if (bmp.compression != 0) throw std::runtime_error(name + ": compressed");
  if (bmp.bits_per_pixel != 8 && bmp.bits_per_pixel != 24) {
    throw std::runtime_error(name + ": " + std::to_string(bmp.bits_per_pixel) + " bits per pixel");
  }

  if (bmp.bits_per_pixel == 8) {
    // A count of 0 means the full 256 entries for an 8-bit bitmap.
    const std::uint32_t entries = bmp.colours_used == 0 ? 256 : bmp.colours_used;
    for (std::uint32_t i = 0; i < entries; ++i) {
      const auto b = static_cast<std::uint8_t>(in.u8());
      const auto g = static_cast<std::uint8_t>(in.u8());
      const auto r = static_cast<std::uint8_t>(in.u8());
      if (in.u8() != 0) bmp.palette_reserved_bytes_zero = false;
      bmp.palette.push_back({r, g, b});
    }
  }

  const auto width = static_cast<std::size_t>(bmp.width);
  const std::size_t row_bytes = (width * bmp.bits_per_pixel / 8 + 3) / 4 * 4;
  bmp.pixels.resize(width * static_cast<std::size_t>(bmp.height));
  for (std::int32_t row = 0; row < bmp.height; ++row) {
    in.seek(bmp.pixel_offset + static_cast<std::size_t>(row) * row_bytes);
    // The file stores the bottom row first: in a bitmap 10 rows high, file row 0 lands in y = 9.
    const std::int32_t y = bmp.height - 1 - row;
    for (std::size_t x = 0; x < width; ++x) {
      Colour c;
      if (bmp.bits_per_pixel == 8) {
        const std::uint32_t index = in.u8();
        // A palette may have fewer than 256 entries, so a byte can point past its end.
        if (index >= bmp.palette.size()) throw std::runtime_error(name + ": index beyond palette");
        c = bmp.palette[index];
      } else {
        c.b = static_cast<std::uint8_t>(in.u8());
        c.g = static_cast<std::uint8_t>(in.u8());
        c.r = static_cast<std::uint8_t>(in.u8());
      }
      bmp.pixels[static_cast<std::size_t>(y) * width + x] = c;
    }
    for (std::size_t i = width * bmp.bits_per_pixel / 8; i < row_bytes; ++i) {
      if (in.u8() != 0) bmp.row_padding_zero = false;
    }
  }
  return bmp;
}

}  // namespace art_test
