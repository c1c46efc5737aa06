// Drawing sprites: transparency, order, clipping on every side, negative positions, scaling.
#include "host/drawing/compositor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/basics/error.h"

namespace {

using host::Image;
using host::NOTHING;
using host::Pixel;
using host::rgb;

constexpr Pixel A = rgb(10, 0, 0);
constexpr Pixel B = rgb(0, 20, 0);
constexpr Pixel K = rgb(0, 0, 0);  // pure black

// A picture from rows of letters: '.' black, 'a' A, 'b' B.
Image picture(std::initializer_list<const char*> rows) {
  const int h = static_cast<int>(rows.size());
  const int w = static_cast<int>(std::strlen(*rows.begin()));
  Image image(w, h);
  int y = 0;
  for (const char* row : rows) {
    for (int x = 0; x < w; ++x) image.at(x, y) = row[x] == 'a' ? A : row[x] == 'b' ? B : K;
    ++y;
  }
  return image;
}

// The canvas as letters: ' ' nothing drawn, '.' black, 'a', 'b'.
std::string letters(const Image& canvas) {
  std::string s;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const Pixel p = canvas.at(x, y);
      s += p == NOTHING ? ' ' : p == A ? 'a' : p == B ? 'b' : p == K ? '.' : '?';
    }
    s += '|';
  }
  return s;
}

TEST(Sprite, FindsTheNonBlackRunsOfEachRow) {
  const host::Sprite s = host::make_sprite(picture({"a.aa.", ".....", "aaaaa"}));
  ASSERT_EQ(s.row_runs, (std::vector<std::uint32_t>{0, 2, 2, 3}));
  EXPECT_EQ(s.runs[0].start, 0);
  EXPECT_EQ(s.runs[0].length, 1);
  EXPECT_EQ(s.runs[1].start, 2);
  EXPECT_EQ(s.runs[1].length, 2);
  EXPECT_EQ(s.runs[2].length, 5);
}

TEST(Compositor, PureBlackIsTransparentOnlyWhenTheImageSaysSo) {
  const host::Sprite back = host::make_sprite(picture({"aaaa", "aaaa"}));
  const host::Sprite over = host::make_sprite(picture({"b.b.", "...."}));
  Image canvas(4, 2);
  host::draw_sprite(canvas, back, 0, 0, true);
  host::draw_sprite(canvas, over, 0, 0, true);
  EXPECT_EQ(letters(canvas), "baba|aaaa|");
  host::draw_sprite(canvas, over, 0, 0, false);
  EXPECT_EQ(letters(canvas), "b.b.|....|");
}

TEST(Compositor, LaterDrawsCoverEarlierOnesAndNothingStaysNothing) {
  Image canvas(4, 3);
  host::draw_sprite(canvas, host::make_sprite(picture({"aa", "aa"})), 0, 0, true);
  host::draw_sprite(canvas, host::make_sprite(picture({"bb", "bb"})), 1, 1, true);
  EXPECT_EQ(letters(canvas), "aa  |abb | bb |");
}

struct ClipCase {
  const char* name;
  long long x, y;
  const char* expected;
};

TEST(Compositor, ClipsToTheCanvasOnEverySide) {
  // A 3 x 3 sprite with a see-through centre on a 4 x 3 canvas.
  const host::Sprite s = host::make_sprite(picture({"aab", "a.b", "abb"}));
  const ClipCase cases[] = {
      {"inside", 0, 0, "aab |a b |abb |"},
      {"negative x", -1, 0, "ab  | b  |bb  |"},
      {"negative y", 0, -2, "abb |    |    |"},
      {"both negative", -2, -1, "b   |b   |    |"},
      {"past the right", 3, 0, "   a|   a|   a|"},
      {"past the bottom", 1, 2, "    |    | aab|"},
      {"wholly left", -3, 0, "    |    |    |"},
      {"wholly below", 0, 3, "    |    |    |"},
      {"absurdly far", 1LL << 40, -(1LL << 40), "    |    |    |"},
  };
  for (const ClipCase& c : cases) {
    Image canvas(4, 3);
    host::draw_sprite(canvas, s, c.x, c.y, true);
    EXPECT_EQ(letters(canvas), c.expected) << c.name;
  }
}

TEST(Compositor, ARowOfManySpansKeepsTheCanvasUnderEveryBlackPixel) {
  // Ten spans in one row take the one-pass path; clipped on both sides.
  const host::Sprite s = host::make_sprite(picture({"a.a.a.a.a.a.a.a.a.aa..a"}));
  ASSERT_GT(s.runs.size(), 8u);
  Image canvas = picture({"bbbbbbbbbbbbbbbbbbbb"});
  host::draw_sprite(canvas, s, -1, 0, true);
  EXPECT_EQ(letters(canvas), "bababababababababaab|");
}

TEST(Image, RefusesASizeNoProcessCouldHold) {
  EXPECT_THROW(Image(1 << 14, 1 << 14), host::HostError);
  EXPECT_THROW(Image(-1, 2), host::HostError);
  EXPECT_THROW(host::zoomed(Image(344, 400), 64), host::HostError);  // 563 million pixels
  EXPECT_EQ(host::zoomed(Image(3, 2, A), 4).pixels, Image(12, 8, A).pixels);
}

TEST(Compositor, ScalesNearestNeighbourAndSkipsWhatWasNotDrawn) {
  Image small(2, 1);
  small.at(0, 0) = A;  // (1, 0) stays NOTHING
  Image canvas(5, 2, B);
  host::draw_scaled(canvas, small, 1, 0, 4, 2);
  EXPECT_EQ(letters(canvas), "baabb|baabb|");
  Image clipped(3, 1, B);
  host::draw_scaled(clipped, small, -1, 0, 4, 1);
  EXPECT_EQ(letters(clipped), "abb|");
}

TEST(Compositor, ScaledDrawsPickTheNearestNeighbourAtEverySizeAndClip) {
  // Every source pixel distinct, so that the pixel drawn names the one picked.
  Image source(7, 5);
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) source.at(x, y) = rgb(x + 1, y + 1, 0);
  }
  struct Case {
    long long x, y;
    int w, h;
  };
  for (const Case c : {Case{0, 0, 7, 5}, Case{2, 1, 7, 5}, Case{-3, -2, 7, 5}, Case{0, 0, 19, 13},
                       Case{-5, 3, 19, 13}, Case{1, 0, 3, 2}, Case{-1, -1, 5, 11}, Case{4, 4, 1, 1},
                       Case{-20, 0, 19, 13}, Case{0, 0, 14, 10}, Case{-3, 1, 14, 10},
                       Case{-4, -1, 14, 3}, Case{5, 2, 14, 5}, Case{-13, 0, 14, 5}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    Image canvas(12, 9, B);
    host::draw_scaled(canvas, source, c.x, c.y, c.w, c.h);
    for (int y = 0; y < canvas.height; ++y) {
      for (int x = 0; x < canvas.width; ++x) {
        const long long dx = x - c.x;
        const long long dy = y - c.y;
        const bool inside = dx >= 0 && dy >= 0 && dx < c.w && dy < c.h;
        const Pixel expected = inside ? source.at(static_cast<int>(dx * source.width / c.w),
                                                  static_cast<int>(dy * source.height / c.h))
                                      : B;
        ASSERT_EQ(canvas.at(x, y), expected) << "at " << x << "," << y;
      }
    }
  }
}

TEST(Compositor, LayersDrawnTogetherLeaveWhatEachDrawnInTurnLeaves) {
  // Distinct pixels with holes of nothing, so that every layer shows where it lands and where not.
  auto numbered = [](int w, int h, int tag) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if ((x + y) % 3 != 0) image.at(x, y) = rgb(x + 1, y + 1, tag);
      }
    }
    return image;
  };
  const Image back(12, 9, B);
  const Image doubled = numbered(4, 3, 1);
  const Image stepped = numbered(5, 4, 2);
  const Image plain = numbered(6, 2, 3);
  // The stepped one twice at one place, as a window of many alike stacks them.
  const std::vector<host::ScaledLayer> layers = {{&back, 0, 0, 12, 9},    {&doubled, -3, 2, 8, 6},
                                                 {&stepped, 5, -1, 9, 7}, {&stepped, 5, -1, 9, 7},
                                                 {&plain, 8, 7, 6, 2},    {&doubled, 20, 0, 8, 6},
                                                 {&stepped, 1, 1, 0, 3},  {&doubled, 3, 3, 8, 12}};
  Image together(12, 9);
  host::draw_layers(together, layers);
  Image in_turn(12, 9);
  for (const host::ScaledLayer& l : layers)
    host::draw_scaled(in_turn, *l.picture, l.x, l.y, l.w, l.h);
  EXPECT_EQ(together.pixels, in_turn.pixels);
  EXPECT_NE(together.at(0, 3), B);  // the doubled layer, its left clipped, is over the back

  // Clipped, the same pixels inside the clip (odd edges within doubled and stepped layers, one
  // partly off the canvas) and none changed outside it.
  const Pixel untouched = rgb(1, 2, 3);
  for (const host::ImageRect& clip :
       {host::ImageRect{0, 0, 12, 9}, host::ImageRect{1, 3, 5, 4}, host::ImageRect{7, 0, 9, 20},
        host::ImageRect{-2, 5, 4, 1}, host::ImageRect{4, 4, 0, 3}}) {
    Image canvas(12, 9, untouched);
    host::draw_layers(canvas, layers, clip);
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 12; ++x) {
        const bool inside =
            x >= clip.x && y >= clip.y && x < clip.x + clip.width && y < clip.y + clip.height;
        ASSERT_EQ(canvas.at(x, y), inside ? together.at(x, y) : untouched)
            << "at " << x << "," << y << " clipped to " << clip.x << "," << clip.y << " "
            << clip.width << " x " << clip.height;
      }
    }
  }
}

// Each pixel of each layer in turn, nearest neighbour, the plainest way there is.
Image painted(int w, int h, const std::vector<host::ScaledLayer>& layers) {
  Image canvas(w, h);
  for (const host::ScaledLayer& l : layers) {
    for (long long y = 0; y < h; ++y) {
      for (long long x = 0; x < w; ++x) {
        const long long dx = x - l.x;
        const long long dy = y - l.y;
        if (dx < 0 || dy < 0 || dx >= l.w || dy >= l.h) continue;
        const Pixel p = l.picture->at(static_cast<int>(dx * l.picture->width / l.w),
                                      static_cast<int>(dy * l.picture->height / l.h));
        if (p != NOTHING) canvas.at(static_cast<int>(x), static_cast<int>(y)) = p;
      }
    }
  }
  return canvas;
}

TEST(Compositor, WhatALayerHidesIsLeftAsTheLayersInTurnLeaveIt) {
  // Opaque layers with holes of nothing over a background with holes of its own: under a hole
  // the layers below show, and where several layers are opaque only the top one does.
  auto holed = [](int w, int h, int tag, int period) {
    Image image(w, h, rgb(tag, 0, 0));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if ((x * 7 + y * 3) % period == 0)
          image.at(x, y) = NOTHING;
        else
          image.at(x, y) = rgb(tag, x + 1, y + 1);
      }
    }
    return image;
  };
  const Image back = holed(40, 12, 1, 11);
  const Image wide = holed(30, 6, 2, 13);  // a few spans a row
  const Image sieve = holed(20, 8, 3, 2);  // more spans a row than are copied one by one
  const Image solid(6, 4, rgb(4, 4, 4));   // opaque throughout: hides all it covers
  const Image border = [] {                // opaque only round its edge
    Image image(10, 10);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        if (x == 0 || y == 0 || x == 9 || y == 9) image.at(x, y) = rgb(5, x, y);
      }
    }
    return image;
  }();
  const Image bitmap = [] {  // a decoded bitmap's kind of background: every pixel drawn
    Image image(40, 12);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 40; ++x) image.at(x, y) = rgb(6, x, y);
    }
    return image;
  }();
  // Layers marked opaque (the last field) are ones with no NOTHING pixel; they must draw as if
  // unmarked.
  const std::vector<std::vector<host::ScaledLayer>> cases = {
      {{&back, 0, 0, 40, 12}, {&wide, 3, 2, 60, 12}, {&solid, 10, 1, 12, 8, true}},
      {{&back, 0, 0, 40, 12}, {&solid, 0, 0, 40, 12, true}, {&wide, -5, 1, 30, 6}},
      {{&bitmap, 0, 0, 40, 12, true},
       {&solid, -1, 3, 12, 8, true},
       {&sieve, 7, 1, 40, 16},
       {&wide, 9, -1, 45, 9}},
      {{&back, 0, 0, 40, 12},
       {&sieve, 2, 0, 40, 16},
       {&border, 5, 1, 20, 10},
       {&solid, 8, 3, 6, 4}},
      {{&back, 0, 0, 40, 12},
       {&border, -3, -2, 20, 20},
       {&wide, 12, 4, 45, 9},
       {&sieve, 30, 5, 20, 8}},
      {{&solid, 4, 2, 12, 8}, {&back, 0, 0, 40, 12}, {&border, 1, 1, 37, 11}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    Image canvas(40, 12, B);
    host::draw_layers(canvas, cases[i]);
    Image expected = painted(40, 12, cases[i]);
    for (std::size_t k = 0; k < expected.pixels.size(); ++k) {
      if (expected.pixels[k] == NOTHING) expected.pixels[k] = B;
    }
    ASSERT_EQ(canvas.pixels, expected.pixels);
  }
}

}  // namespace
