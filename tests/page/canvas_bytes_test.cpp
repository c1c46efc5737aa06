// The page's canvas bytes written again only where the panel changed: the same bytes as the whole
// panel written anew, at every zoom, for changes at odd places and at the panel's edges.
#include "page/canvas_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using host::Image;
using host::ImageRect;
using host::Pixel;
using host::web::canvas_part;
using host::web::canvas_side;
using host::web::CanvasBytes;
using host::web::Zoom;

// Sides no zoom divides, so the last averaging cells are short.
constexpr int WIDTH = 37;
constexpr int HEIGHT = 29;

// Pixels of every alpha, some see-through (for the weighted mean).
Image panel(std::uint32_t seed) {
  Image image(WIDTH, HEIGHT);
  std::uint32_t n = seed * 2654435761u + 1;
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      n = n * 1664525u + 1013904223u;
      image.at(x, y) = n % 5 == 0 ? 0 : n;
    }
  }
  return image;
}

// Each pixel of `image` far from itself: its colour inverted, opaque where it was mostly
// see-through and see-through where it was not, so that every canvas pixel over it changes.
Image opposite(const Image& image) {
  Image other = image;
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      const Pixel p = image.at(x, y);
      other.at(x, y) = (~p & 0xFFFFFFu) | (p >> 24 < 128 ? 0xFF000000u : 0);
    }
  }
  return other;
}

// `to` within `part` (clipped to the panel), `from` elsewhere.
Image changed(const Image& from, const Image& to, const ImageRect& part) {
  Image image = from;
  for (long long y = std::max(part.y, 0LL); y < std::min(part.y + part.height, 0LL + HEIGHT); ++y) {
    for (long long x = std::max(part.x, 0LL); x < std::min(part.x + part.width, 0LL + WIDTH); ++x) {
      image.at(static_cast<int>(x), static_cast<int>(y)) =
          to.at(static_cast<int>(x), static_cast<int>(y));
    }
  }
  return image;
}

std::vector<std::uint32_t> bytes_of(const std::uint32_t* bytes, Zoom zoom) {
  const auto n = static_cast<std::size_t>(canvas_side(WIDTH, zoom)) *
                 static_cast<std::size_t>(canvas_side(HEIGHT, zoom));
  return {bytes, bytes + n};
}

// Whether a canvas pixel lies in `r`.
bool holds(const ImageRect& r, long long x, long long y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

TEST(CanvasBytes, AChangedPartWrittenAloneGivesTheBytesOfTheWholePanelWrittenAnew) {
  const Image before = panel(1);
  const Image other = opposite(before);
  const ImageRect parts[] = {
      {5, 7, 11, 9},    // odd edges inside
      {1, 1, 1, 1},     // one pixel, inside a cell
      {29, 22, 8, 7},   // to the right and bottom edges: the short last cells
      {-3, 25, 9, 10},  // partly off the panel
      {36, 0, 1, 29},   // the last column
  };
  for (const Zoom zoom : {Zoom{1, 3}, Zoom{1, 2}, Zoom{1, 1}, Zoom{2, 1}, Zoom{3, 1}, Zoom{1, 4}}) {
    for (const ImageRect& part : parts) {
      SCOPED_TRACE(testing::Message()
                   << "zoom " << zoom.up << "/" << zoom.down << ", part " << part.x << " " << part.y
                   << " " << part.width << " " << part.height);
      const Image after = changed(before, other, part);
      CanvasBytes kept;
      const auto was = bytes_of(kept.show(before, zoom, {}), zoom);
      EXPECT_EQ(kept.take_written(),
                (ImageRect{0, 0, canvas_side(WIDTH, zoom), canvas_side(HEIGHT, zoom)}));
      const auto now = bytes_of(kept.show(after, zoom, part), zoom);
      const ImageRect written = kept.take_written();
      CanvasBytes anew;
      const auto whole = bytes_of(anew.show(after, zoom, {}), zoom);
      ASSERT_NE(was, whole);  // the change shows
      EXPECT_EQ(now, whole);
      EXPECT_EQ(written, canvas_part(part, zoom, WIDTH, HEIGHT));
      // What the page puts holds every canvas pixel that changed.
      const int side = canvas_side(WIDTH, zoom);
      for (std::size_t i = 0; i < whole.size(); ++i) {
        const auto x = static_cast<long long>(i % static_cast<std::size_t>(side));
        const auto y = static_cast<long long>(i / static_cast<std::size_t>(side));
        if (was[i] != whole[i]) {
          EXPECT_TRUE(holds(written, x, y)) << "pixel " << x << " " << y;
        }
      }
    }
  }
}

TEST(CanvasBytes, APartIsWholeAveragingCellsOnTheCanvas) {
  EXPECT_EQ(canvas_part({5, 7, 11, 9}, {1, 3}, WIDTH, HEIGHT), (ImageRect{1, 2, 5, 4}));
  EXPECT_EQ(canvas_part({5, 7, 11, 9}, {1, 2}, WIDTH, HEIGHT), (ImageRect{2, 3, 6, 5}));
  EXPECT_EQ(canvas_part({5, 7, 11, 9}, {2, 1}, WIDTH, HEIGHT), (ImageRect{10, 14, 22, 18}));
  EXPECT_EQ(canvas_part({36, 28, 5, 5}, {1, 4}, WIDTH, HEIGHT), (ImageRect{9, 7, 1, 1}));
  EXPECT_EQ(canvas_part({40, 0, 3, 3}, {1, 2}, WIDTH, HEIGHT), ImageRect{});
}

TEST(CanvasBytes, NothingChangedWritesNothing) {
  const Image still = panel(3);
  CanvasBytes kept;
  const auto was = bytes_of(kept.show(still, {1, 2}, {}), {1, 2});
  kept.take_written();
  EXPECT_EQ(bytes_of(kept.show(still, {1, 2}, {}), {1, 2}), was);
  EXPECT_EQ(kept.take_written(), ImageRect{});
}

TEST(CanvasBytes, AnotherZoomWritesTheWholePanel) {
  const Image before = panel(4);
  const Image after = panel(5);
  CanvasBytes kept;
  kept.show(before, {2, 1}, {});
  // At a new zoom the change given is not all there is to write: the bytes were of another zoom.
  const auto now = bytes_of(kept.show(after, {1, 3}, {0, 0, 1, 1}), {1, 3});
  CanvasBytes anew;
  EXPECT_EQ(now, bytes_of(anew.show(after, {1, 3}, {}), {1, 3}));
  EXPECT_EQ(kept.take_written(), (ImageRect{0, 0, 13, 10}));
}

}  // namespace
