// The DIB decoder on bytes written out by hand, so that it is not only checked against our own
// encoder, then round trips through the encoder for each stored form.
#include "host/drawing/dib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/host/fixtures/fixture_art.h"

namespace {

using host::rgb;
using Bytes = std::vector<std::uint8_t>;

// BITMAPINFOHEADER: size 40, width, height, 1 plane, bpp, compression, then zeros and colours used.
Bytes info_header(std::int32_t width, std::int32_t height, int bpp, std::uint32_t compression = 0,
                  std::uint32_t colours = 0) {
  // Fields not set below stay zero, among them the image size at offset 20 and the important
  // colour count at offset 36.
  Bytes b(40, 0);
  auto put = [&](std::size_t at, std::uint32_t v) {
    // Header fields are little-endian, so the lowest byte goes first. A height of -2, cast to
    // unsigned, is 0xFFFFFFFE and is stored as FE FF FF FF.
    for (int i = 0; i < 4; ++i)
      b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(0, 40);
  put(4, static_cast<std::uint32_t>(width));
  put(8, static_cast<std::uint32_t>(height));
  // Planes and bits per pixel are 16-bit fields. Writing only the low byte is enough because the
  // values used here are below 256 and the high bytes are already zero.
  b[12] = 1;
  b[14] = static_cast<std::uint8_t>(bpp);
  put(16, compression);
  put(32, colours);
  return b;
}

// Takes the left side by value, so that header, palette and rows can be chained in one expression
// without changing a named operand such as a shared palette.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Dib, Decodes24BppBottomUpWithRowPadding) {
  // 2 x 2: stored bottom row first, each row 6 bytes of BGR padded to 8.
  const Bytes dib =
      info_header(2, 2, 24) + Bytes{0,   0, 255, 0,   255, 0,   0, 0,   // bottom: red, green
                                    255, 0, 0,   255, 255, 255, 0, 0};  // top: blue, white
  const host::DibResult r = host::decode_dib(dib);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.image.width, 2);
  EXPECT_EQ(r.image.height, 2);
  // The top left pixel comes from the second stored row. Its bytes 255, 0, 0 are in blue, green,
  // red order, so they give rgb(0, 0, 255).
  EXPECT_EQ(r.image.at(0, 0), rgb(0, 0, 255));
  EXPECT_EQ(r.image.at(1, 0), rgb(255, 255, 255));
  EXPECT_EQ(r.image.at(0, 1), rgb(255, 0, 0));
  EXPECT_EQ(r.image.at(1, 1), rgb(0, 255, 0));
}

TEST(Dib, Decodes8BppTopDownThroughThePalette) {
  // Two palette colours (BGRA), 3 x 2 top-down, rows of 3 indices padded to 4.
  const Bytes dib = info_header(3, -2, 8, 0, 2) + Bytes{0, 0, 255, 0, 0, 255, 0, 0} +
                    Bytes{0, 1, 1, 9, 1, 0, 0, 9};
  // The 9 that ends each stored row is padding. With two palette colours it is no valid index, so
  // a decoder that took it for a pixel could not pass. The height of -2 makes the first stored row
  // the top one: indices 0, 1, 1 give red, green, green.
  const host::DibResult r = host::decode_dib(dib);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.bits_per_pixel, 8);
  EXPECT_EQ(r.image.at(0, 0), rgb(255, 0, 0));
  EXPECT_EQ(r.image.at(1, 0), rgb(0, 255, 0));
  EXPECT_EQ(r.image.at(0, 1), rgb(0, 255, 0));
  EXPECT_EQ(r.image.at(2, 1), rgb(255, 0, 0));
}

TEST(Dib, Decodes4And1BppNibblesAndBitsHighFirst) {
  const Bytes palette = {0, 0, 0, 0, 255, 255, 255, 0};  // black, white
  // Three 4-bit pixels take two bytes, padded to four. 0x10, 0x10 splits into nibbles 1, 0, 1 and
  // an unused 0, so white, black, white shows that the high nibble comes first.
  const host::DibResult four =
      host::decode_dib(info_header(3, 1, 4, 0, 2) + palette + Bytes{0x10, 0x10, 0, 0});
  ASSERT_TRUE(four.ok()) << four.error;
  EXPECT_EQ(four.image.at(0, 0), rgb(255, 255, 255));
  EXPECT_EQ(four.image.at(1, 0), rgb(0, 0, 0));
  EXPECT_EQ(four.image.at(2, 0), rgb(255, 255, 255));
  // No colour count is given here, which for 1 bpp means the full two entries. 0xA0 is 1010 0000
  // in bits, so pixels 0 and 2 are white. The ninth pixel is the top bit of 0x80, which checks the
  // step into a second byte.
  const host::DibResult one =
      host::decode_dib(info_header(9, 1, 1) + palette + Bytes{0xA0, 0x80, 0, 0});
  ASSERT_TRUE(one.ok()) << one.error;
  EXPECT_EQ(one.image.at(0, 0), rgb(255, 255, 255));
  EXPECT_EQ(one.image.at(1, 0), rgb(0, 0, 0));
  EXPECT_EQ(one.image.at(2, 0), rgb(255, 255, 255));
  EXPECT_EQ(one.image.at(8, 0), rgb(255, 255, 255));
}

TEST(Dib, RoundTripsEveryStoredForm) {
  // A width of 5 needs padding in both forms: 5 index bytes are padded to 8, and 15 colour bytes
  // to 16. The two odd pixels sit in opposite corners with different colours, so a picture flipped
  // or mirrored on the way would not compare equal.
  host::Image image(5, 3, rgb(10, 20, 30));
  image.at(4, 0) = rgb(200, 100, 50);
  image.at(0, 2) = rgb(0, 0, 0);
  for (int bpp : {8, 24}) {
    for (bool top_down : {false, true}) {
      const host::DibResult r = host::decode_dib(host_fixture::encode_dib(image, bpp, top_down));
      ASSERT_TRUE(r.ok()) << r.error;
      EXPECT_EQ(r.image.pixels, image.pixels) << bpp << " bpp, top-down " << top_down;
    }
  }
}

TEST(Dib, ReadsABmpFileAtItsPixelOffset) {
  host::Image image(2, 2, rgb(1, 2, 3));
  const Bytes file = host_fixture::bmp_file(host_fixture::encode_dib(image, 8, false));
  const host::DibResult r = host::decode_bmp_file(file);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.image.pixels, image.pixels);
  // Bytes that do not begin with the BM mark of a bitmap file must give a failed result, not an
  // image.
  EXPECT_FALSE(host::decode_bmp_file(Bytes{'X', 'Y', 0, 0}).ok());
}

// The error text is matched by a part of it, so the rest of the message can change without
// breaking the table.
struct BadDib {
  const char* name;
  Bytes bytes;
  const char* error_part;
};

TEST(Dib, RefusesWhatItCannotDrawAndSaysWhy) {
  const Bytes palette2 = {0, 0, 0, 0, 255, 255, 255, 0};
  // Each entry aims at one reason for refusal, so the other parts have to be plausible. The
  // run-length case carries a full palette of 256 four-byte entries (1024 bytes) and one padded
  // row, leaving compression as the only objection. Two rows of 2 pixels at 24 bpp need 16 bytes
  // and get 8; four palette entries need 16 bytes and get 8. One bit can index two colours, so 3
  // is too many. The last entry has a palette of two, where index 2 is the first one out of range.
  const BadDib cases[] = {
      {"empty", {}, "too short"},
      {"os2 header", Bytes{12, 0, 0, 0} + Bytes(20, 0), "OS/2"},
      {"header larger than the bytes", Bytes{124, 0, 0, 0, 1, 0}, "header size 124"},
      {"16 bpp", info_header(1, 1, 16) + Bytes(4, 0), "16 bits per pixel"},
      {"run-length compressed", info_header(1, 1, 8, 1) + Bytes(1024 + 4, 0), "compressed"},
      {"zero width", info_header(0, 1, 24) + Bytes(4, 0), "out of range"},
      {"zero height", info_header(1, 0, 24), "out of range"},
      {"huge", info_header(1 << 20, 1, 24), "out of range"},
      {"rows cut short", info_header(2, 2, 24) + Bytes(8, 0), "cut short"},
      {"palette cut short", info_header(1, 1, 8, 0, 4) + Bytes(8, 0), "palette cut short"},
      {"too many colours", info_header(1, 1, 1, 0, 3) + Bytes(16, 0), "palette colours"},
      {"index past the palette", info_header(1, 1, 8, 0, 2) + palette2 + Bytes{2, 0, 0, 0},
       "palette entry 2 of 2"},
  };
  for (const BadDib& c : cases) {
    const host::DibResult r = host::decode_dib(c.bytes);
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_NE(r.error.find(c.error_part), std::string::npos) << c.name << ": " << r.error;
  }
}

}  // namespace
