/*
 * Turns a Bitmap into the bytes of a Windows bitmap file, held in memory. encode_bmp works out
 * every size first, because the file header gives the total size and the pixel offset before any
 * pixel is written. It then appends headers, optional palette and rows in file order to one Bytes
 * buffer, and hands that to the caller.
 */
#include "bmp_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace art {
namespace {

constexpr std::uint32_t FILE_HEADER_SIZE = 14;
constexpr std::uint32_t INFO_HEADER_SIZE = 40;
constexpr std::uint32_t PALETTE_ENTRIES = 256;
constexpr std::int32_t PIXELS_PER_METRE = 2835;  // 72 dots per inch

class Bytes {
 public:
  void u8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v & 0xFFu)); }
  // Low byte first, whatever the machine's own byte order: 2835 is 0x0B13 and goes out as 13 0B.
  void u16(std::uint32_t v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(std::uint32_t v) {
    u16(v);
    u16(v >> 16);
  }
  void s32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// The first exact match wins. The index fits in a byte because encode_bmp refuses a palette over
// 256 entries before it looks anything up.
std::uint8_t palette_index(const std::vector<Rgb>& palette, Rgb c) {
  const auto found = std::find(palette.begin(), palette.end(), c);
  if (found == palette.end()) {
    throw std::logic_error("colour (" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " +
                           std::to_string(c.b) + ") missing from an 8-bit image's palette");
  }
  return static_cast<std::uint8_t>(found - palette.begin());
}

}  // namespace

std::vector<std::uint8_t> encode_bmp(const Bitmap& bitmap) {
  const Canvas& px = bitmap.pixels;
  const bool indexed = !bitmap.palette.empty();
  if (bitmap.palette.size() > PALETTE_ENTRIES) throw std::logic_error("palette over 256 colours");

  const std::uint32_t bits = indexed ? 8 : 24;
  const auto width = static_cast<std::uint32_t>(px.width());
  const auto height = static_cast<std::uint32_t>(px.height());
  // Rounded up to a multiple of four: 5 pixels take 15 bytes at 24 bits and become 16, or 5 bytes
  // at 8 bits and become 8.
  const std::uint32_t row_bytes = (width * bits / 8 + 3) / 4 * 4;
  const std::uint32_t image_size = row_bytes * height;
  const std::uint32_t palette_size = indexed ? PALETTE_ENTRIES * 4 : 0;
  const std::uint32_t offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + palette_size;

  Bytes out;
  out.u8('B');
  out.u8('M');
  out.u32(offset + image_size);
  out.u32(0);  // two reserved words
  out.u32(offset);

  out.u32(INFO_HEADER_SIZE);
  out.s32(px.width());
  out.s32(px.height());  // positive: rows stored bottom-up
  out.u16(1);            // planes
  out.u16(bits);
  out.u32(0);  // BI_RGB, uncompressed
  out.u32(image_size);
  out.s32(PIXELS_PER_METRE);
  out.s32(PIXELS_PER_METRE);
  out.u32(indexed ? PALETTE_ENTRIES : 0);  // colours used
  out.u32(0);                              // all colours important

  if (indexed) {
    for (std::uint32_t i = 0; i < PALETTE_ENTRIES; ++i) {
      // offset and the colours-used field both count on a full table, so a short palette is filled
      // up to 256 entries with black.
      const Rgb c = i < bitmap.palette.size() ? bitmap.palette[i] : transparent;
      out.u8(c.b);
      out.u8(c.g);
      out.u8(c.r);
      out.u8(0);
    }
  }

  for (int y = px.height() - 1; y >= 0; --y) {
    std::uint32_t written = 0;
    for (int x = 0; x < px.width(); ++x) {
      const Rgb c = px.at(x, y);
      if (indexed) {
        out.u8(palette_index(bitmap.palette, c));
        written += 1;
      } else {
        out.u8(c.b);
        out.u8(c.g);
        out.u8(c.r);
        written += 3;
      }
    }
    for (; written < row_bytes; ++written) out.u8(0);
  }
  return out.take();
}

}  // namespace art
