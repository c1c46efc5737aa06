// The gear lights as the host draws them: three lamps, two of which overhang the gauge.
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "gauges/gear_lights/facts.h"
#include "tests/gauges/hosted/hosted_gauge.h"

namespace {

namespace lights = facts::gear_lights;
// In the order of the lamps' elements, so index i means the same lamp here, in show() and in
// views[FIRST_LAMP + i].
constexpr std::uint32_t TOKENS[] = {lights::TOP_LAMP.id, lights::LEFT_LAMP.id,
                                    lights::RIGHT_LAMP.id};
constexpr std::size_t FIRST_LAMP = 1;  // the background is element 0
// A value for each frame, and one that names none.
constexpr double UNLIT = 0, IN_TRANSIT = 8192, DOWN = 16383;
// NaN is neither equal to 16383 nor above 100, so the gauge passes it through and the lamp has no
// frame to draw.
const double NO_FRAME = std::numeric_limits<double>::quiet_NaN();

// The panel must be declared before the reference into it, since members initialise in that order.
struct GearLights : ::testing::Test {
  hosted::Panel panel;
  host::Placement& gauge = panel.place(std::string(lights::MODULE));

  // Sets all three tokens before drawing. The tests that read gauge.views call this first, even
  // when they drop the picture.
  host::Image show(const std::array<double, 3>& values) {
    for (std::size_t i = 0; i < 3; ++i) panel.set(TOKENS[i], values[i]);
    return hosted::frame(gauge);
  }
  // Every combination of the three lamps' states.
  template <class F>
  void for_every_state(F&& f) {
    // Four states for each of three lamps make 64 combinations.
    const double states[] = {UNLIT, IN_TRANSIT, DOWN, NO_FRAME};
    for (double top : states) {
      for (double left : states) {
        for (double right : states) f(std::array{top, left, right});
      }
    }
  }
};

TEST_F(GearLights, TheThreeLampsAreIndependent) {
  struct Case {
    std::array<double, 3> values;
    std::array<std::uint32_t, 3> frames;
  };
  // The last row mixes the limits: 16384 is in transit because only 16383 is down, and 100.5 is
  // just above the threshold of 100.
  const Case cases[] = {
      {{DOWN, UNLIT, UNLIT}, {2, 0, 0}},      {{UNLIT, DOWN, UNLIT}, {0, 2, 0}},
      {{UNLIT, UNLIT, DOWN}, {0, 0, 2}},      {{IN_TRANSIT, DOWN, UNLIT}, {1, 2, 0}},
      {{UNLIT, IN_TRANSIT, DOWN}, {0, 1, 2}}, {{DOWN, DOWN, IN_TRANSIT}, {2, 2, 1}},
      {{16384, 16383, 100.5}, {1, 2, 1}},
  };
  for (const Case& c : cases) {
    show(c.values);
    for (std::size_t i = 0; i < 3; ++i) {
      const host::ElementView& lamp = gauge.views[FIRST_LAMP + i];
      // Fatal, because the next check dereferences the optional.
      ASSERT_TRUE(lamp.frame.has_value());
      EXPECT_EQ(*lamp.frame, c.frames[i])
          << "lamp " << i << " of " << c.values[0] << ", " << c.values[1] << ", " << c.values[2];
      EXPECT_NE(lamp.sprite, nullptr);
    }
  }
  EXPECT_TRUE(panel.take_events().empty());
}

// The side lamps' two-column margins cross the top face at x = 19-20 and 35-36, from row 35, where
// they start, to row 42, where the top lamp ends. That is 2 x 8 = 16 pixels a side, less one
// transparent corner.
TEST_F(GearLights, TheTopLampsFaceStaysWholeUnderTheSideLampsMargins) {
  const host::Placement& p = gauge;
  for_every_state([&](const std::array<double, 3>& values) {
    const host::Image picture = show(values);
    const host::ElementView& top = p.views[FIRST_LAMP];
    // With NaN the top lamp has no sprite to compare. The return leaves this combination only; the
    // loop goes on with the next.
    if (top.sprite == nullptr) return;
    const host::Image& face = top.sprite->image;
    // The face's own black corner at (19, 42) is see-through; the other 15 on each side show.
    std::size_t visible_left = 0, visible_right = 0;
    for (int y = 35; y <= 42; ++y) {
      for (int x : {19, 20, 35, 36}) {
        // Gauge coordinates become the lamp's own by subtracting its position, (17, 1).
        const host::Pixel own = face.at(x - 17, y - 1);
        EXPECT_EQ(picture.at(x, y), host::is_pure_black(own) ? host::NOTHING : own)
            << "(" << x << ", " << y << ") with " << values[0] << ", " << values[1] << ", "
            << values[2];
        (x < 30 ? visible_left : visible_right) += picture.at(x, y) != host::NOTHING;
      }
    }
    EXPECT_EQ(visible_left, 15u);
    EXPECT_EQ(visible_right, 15u);
  });
}

TEST_F(GearLights, NothingIsDrawnOutsideTheGauge) {
  for_every_state([&](const std::array<double, 3>& values) {
    show(values);
    ASSERT_EQ(gauge.gauge->width, 56);
    ASSERT_EQ(gauge.gauge->height, 78);
    // The side lamps' bitmaps do overhang: the test would pass trivially otherwise.
    ASSERT_EQ(gauge.views[FIRST_LAMP + 1].x, -1);
    ASSERT_EQ(gauge.views[FIRST_LAMP + 2].x + 22, 57);
    // Checks every drawn pixel against the 56 x 78 gauge. The columns that overhang, x = -1 and x
    // = 56, must therefore leave no ink.
    for (const hosted::Point& point : hosted::ink(gauge)) {
      EXPECT_TRUE(point.x >= 0 && point.y >= 0 && point.x < 56 && point.y < 78)
          << "(" << point.x << ", " << point.y << ") with " << values[0] << ", " << values[1]
          << ", " << values[2];
    }
  });
}

}  // namespace
