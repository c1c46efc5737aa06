/*
 * Turns the bytes of an uncompressed Windows bitmap into an Image, with alpha 0xFF on each pixel.
 * Both entry points end in decode, which checks the header, the palette and the extent of the
 * pixel data in that order, and only then allocates the picture and reads the rows. Bad input
 * comes back as a DibResult with its error set, so callers test ok() before using the image.
 */
#include "host/drawing/dib.h"

#include <cstdlib>

namespace host {
namespace {

constexpr std::size_t INFO_HEADER_SIZE = 40;  // BITMAPINFOHEADER; V4 and V5 headers extend it
constexpr std::size_t FILE_HEADER_SIZE = 14;  // BITMAPFILEHEADER
constexpr std::uint32_t BI_RGB = 0;

// Little-endian reads with no bounds check: the caller makes sure that the bytes from `at` on
// exist.
std::uint32_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return u16(b, at) | u16(b, at + 2) << 16;
}
std::int32_t s32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(u32(b, at));
}

DibResult failure(std::string why) {
  DibResult r;
  r.error = std::move(why);
  return r;
}

// `dib` starts at the info header; `pixels_at`, when not 0, is where the rows start within `dib`
// (a file header says so); otherwise they follow the palette.
DibResult decode(std::span<const std::uint8_t> dib, std::size_t pixels_at) {
  if (dib.size() < 4) return failure("too short for a bitmap header");
  const std::size_t header_size = u32(dib, 0);
  if (header_size == 12) return failure("OS/2 bitmap header; save it as a Windows bitmap");
  // From here the span holds at least 40 bytes, so the fixed offsets read below, the last ending
  // at byte 36, are all inside it.
  if (header_size < INFO_HEADER_SIZE || header_size > dib.size()) {
    return failure("bitmap header size " + std::to_string(header_size) + " is not a Windows one");
  }
  const std::int32_t width = s32(dib, 4);
  const std::int32_t signed_height = s32(dib, 8);
  const std::uint32_t planes = u16(dib, 12);
  const int bpp = static_cast<int>(u16(dib, 14));
  const std::uint32_t compression = u32(dib, 16);
  const std::uint32_t colours_used = u32(dib, 32);

  if (planes != 1) return failure("plane count " + std::to_string(planes) + ", not 1");
  if (compression != BI_RGB) {
    return failure("compressed bitmap (compression " + std::to_string(compression) +
                   "); save it uncompressed");
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) {
    return failure(std::to_string(bpp) + " bits per pixel is not supported; use 24 bpp or 8 bpp");
  }
  const bool top_down = signed_height < 0;
  // Widened before the sign is dropped, because -2147483648 has no positive 32-bit counterpart.
  const long long height = std::llabs(static_cast<long long>(signed_height));
  // Both limits matter: 16384 x 4096 is exactly MAX_PIXELS and passes, while 16384 x 16384 has
  // allowed sides but too many pixels.
  if (width <= 0 || height == 0 || width > MAX_DIB_SIDE || height > MAX_DIB_SIDE ||
      width * height > MAX_PIXELS) {
    return failure("size " + std::to_string(width) + " x " + std::to_string(signed_height) +
                   " is out of range (1 to " + std::to_string(MAX_DIB_SIDE) + " per side)");
  }

  std::size_t palette_size = 0;
  if (bpp <= 8) {
    const std::size_t full = std::size_t{1} << bpp;
    // A count of 0 means the full palette, 256 entries at 8 bpp. The test below also bounds the
    // count before it is multiplied by 4.
    palette_size = colours_used == 0 ? full : colours_used;
    if (palette_size > full) {
      return failure(std::to_string(colours_used) + " palette colours for " + std::to_string(bpp) +
                     " bpp");
    }
  }
  const std::size_t palette_at = header_size;
  if (palette_at + palette_size * 4 > dib.size()) return failure("palette cut short");
  if (pixels_at == 0) pixels_at = palette_at + palette_size * 4;

  // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bpp are 120 bits, (120 + 31) / 32 is
  // 4, so the row takes 16 bytes for 15 of colour.
  const std::size_t stride =
      (static_cast<std::size_t>(width) * static_cast<std::size_t>(bpp) + 31) / 32 * 4;
  const std::size_t rows = static_cast<std::size_t>(height);
  // The first test keeps the subtraction from wrapping below zero; the size limits above keep
  // stride * rows within a 32-bit size_t.
  if (pixels_at > dib.size() || dib.size() - pixels_at < stride * rows) {
    return failure("pixel data cut short: " + std::to_string(rows) + " rows of " +
                   std::to_string(stride) + " bytes expected");
  }

  DibResult result;
  result.bits_per_pixel = bpp;
  result.image = Image(width, static_cast<int>(height));
  auto palette_colour = [&](std::size_t index) {
    const std::size_t at = palette_at + index * 4;  // blue, green, red, unused
    return rgb(dib[at + 2], dib[at + 1], dib[at]);
  };
  for (std::size_t stored = 0; stored < rows; ++stored) {
    const std::uint8_t* src = dib.data() + pixels_at + stored * stride;
    // With 3 rows stored bottom-up, stored row 0 becomes y = 2.
    const int y = static_cast<int>(top_down ? stored : rows - 1 - stored);
    Pixel* out = result.image.row(y);
    for (int x = 0; x < width; ++x) {
      const auto ux = static_cast<std::size_t>(x);
      if (bpp == 24) {
        out[x] = rgb(src[ux * 3 + 2], src[ux * 3 + 1], src[ux * 3]);
      } else if (bpp == 32) {
        // The fourth byte is ignored; rgb makes the pixel opaque.
        out[x] = rgb(src[ux * 4 + 2], src[ux * 4 + 1], src[ux * 4]);
      } else {
        const std::size_t bit = ux * static_cast<std::size_t>(bpp);
        // The leftmost pixel sits in the highest bits of its byte. At 1 bpp, x = 10 is bit 10:
        // byte 1, shifted right by 8 - 1 - 2 = 5.
        const unsigned shift = static_cast<unsigned>(8 - bpp - static_cast<int>(bit % 8));
        const std::size_t index = (src[bit / 8] >> shift) & ((1u << bpp) - 1);
        // A palette may be shorter than the index bits allow, so each index is checked before its
        // colour is read. Failing here drops the partly filled image.
        if (index >= palette_size) {
          return failure("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                         ") names palette entry " + std::to_string(index) + " of " +
                         std::to_string(palette_size));
        }
        out[x] = palette_colour(index);
      }
    }
  }
  return result;
}

}  // namespace

DibResult decode_dib(std::span<const std::uint8_t> bytes) {
  return decode(bytes, 0);
}

DibResult decode_bmp_file(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < FILE_HEADER_SIZE || bytes[0] != 'B' || bytes[1] != 'M') {
    return failure("not a .bmp file (no \"BM\" file header)");
  }
  const std::size_t offset = u32(bytes, 10);
  // Besides refusing a bad offset, this keeps the subtraction below from wrapping or giving 0,
  // which decode would take as "after the palette".
  if (offset < FILE_HEADER_SIZE + INFO_HEADER_SIZE)
    return failure("pixel offset points into the headers");
  // The file counts its offset from its own start, decode from the info header: 54 becomes 40.
  return decode(bytes.subspan(FILE_HEADER_SIZE), offset - FILE_HEADER_SIZE);
}

}  // namespace host
