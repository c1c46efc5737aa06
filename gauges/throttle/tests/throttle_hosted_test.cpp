// The throttle quadrant as the host drives it: its click areas under the pointer, the free-standing
// variables' refresh and where each lever is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gauges/throttle/facts.h"
#include "tests/gauges/hosted/hosted_gauge.h"

namespace {

namespace quadrant = facts::throttle;

// Positions in the gauge's element chain, in drawing order. They index gauge.views and choose the
// element that hosted::ink reads, so the order here must follow the chain.
enum Element : std::size_t { BACKGROUND, FLAP, LEFT_THRUST, RIGHT_THRUST, SPEED_BRAKE };

// A fresh panel with the throttle placed on it for each test. Members are initialised in the order
// they are declared, and gauge refers to what panel.place returns, so panel must stay first.
struct Throttle : ::testing::Test {
  hosted::Panel panel;
  host::Placement& gauge = panel.place(std::string(quadrant::MODULE));

  struct Extent {
    long long left, right, top, bottom;
  };
  Extent extent_of(std::size_t element) const {
    const std::vector<hosted::Point> points = hosted::ink(gauge, element);
    // The bounds start inside out, so the first point sets all four. An element with no ink keeps
    // left above right, and the row and column checks then fail instead of passing on stale
    // numbers.
    Extent e{1 << 30, -(1 << 30), 1 << 30, -(1 << 30)};
    for (const hosted::Point& p : points) {
      e.left = std::min(e.left, p.x);
      e.right = std::max(e.right, p.x);
      e.top = std::min(e.top, p.y);
      e.bottom = std::max(e.bottom, p.y);
    }
    return e;
  }
};

TEST_F(Throttle, EveryClickAreaSendsItsEventAndOnlyTheLeverAreasRepeat) {
  struct Area {
    PIXPOINT inside;
    std::uint32_t event;
    bool repeats;
  };
  const Area areas[] = {
      {{182, 150}, quadrant::CENTRE_UP.id, true},
      {{182, 300}, quadrant::CENTRE_DOWN.id, true},
      {{133, 150}, quadrant::LEFT_LEVER_UP.id, true},
      {{131, 300}, quadrant::LEFT_LEVER_DOWN.id, true},
      {{234, 150}, quadrant::RIGHT_LEVER_UP.id, true},
      {{235, 300}, quadrant::RIGHT_LEVER_DOWN.id, true},
      {{20, 125}, quadrant::SPEED_BRAKE_TOP.id, false},
      {{10, 190}, quadrant::SPEED_BRAKE_LETTERS.id, false},
      {{22, 327}, quadrant::SPEED_BRAKE_BOTTOM.id, false},
      {{324, 140}, quadrant::FLAPS_UP.id, false},
      {{321, 323}, quadrant::FLAPS_DOWN.id, false},
  };
  hosted::frame(gauge);
  for (const Area& a : areas) {
    SCOPED_TRACE(a.event);
    // Drops whatever the previous area left, so the comparison below counts this press alone.
    panel.take_events();
    ASSERT_TRUE(host::press(gauge, a.inside));
    hosted::frame(gauge);
    hosted::frame(gauge);
    host::release(gauge);
    hosted::frame(gauge);
    // A held area sends once for the press and once for each of the two frames before the release,
    // which makes three. The others send for the press only. The frame after the release must add
    // nothing in either case.
    const std::vector<host::SentEvent> expected(a.repeats ? 3 : 1, host::SentEvent{a.event, 0});
    EXPECT_EQ(panel.take_events(), expected);
  }
}

TEST_F(Throttle, PointsInNoAreaSendNothing) {
  hosted::frame(gauge);
  // Row 212 is the gap inside both thrust slots: the left upper area covers rows 92 to 211 and the
  // lower one starts at 213. The points at x 130, 151, 212, 230 and 255 probe it. The remaining
  // three lie outside the areas' columns or between the speed-brake marks.
  for (PIXPOINT at :
       {PIXPOINT{10, 250}, PIXPOINT{25, 40}, PIXPOINT{105, 212}, PIXPOINT{130, 212},
        PIXPOINT{151, 212}, PIXPOINT{212, 212}, PIXPOINT{230, 212}, PIXPOINT{255, 212}}) {
    EXPECT_FALSE(host::press(gauge, at)) << "(" << at.x << ", " << at.y << ")";
    hosted::frame(gauge);
    host::release(gauge);
  }
  EXPECT_TRUE(panel.take_events().empty());
}

TEST_F(Throttle, EachPreUpdateRefreshesToken60Then324BeforeTheElements) {
  panel.session.record_lookups = true;
  hosted::frame(gauge);
  hosted::frame(gauge);
  // The two watches come first, then the levers in chain order. The background has no variable and
  // the sliders' x token is 0, so neither adds a lookup.
  const std::vector<std::uint32_t> one_frame = {
      quadrant::DEPLOY_WATCH_A.id, quadrant::DEPLOY_WATCH_B.id, quadrant::FLAP_LEVER.id,
      quadrant::LEFT_THRUST.id,    quadrant::RIGHT_THRUST.id,   quadrant::SPEED_BRAKE.id};
  std::vector<std::uint32_t> two_frames = one_frame;
  two_frames.insert(two_frames.end(), one_frame.begin(), one_frame.end());
  EXPECT_EQ(panel.session.lookups, two_frames);
}

TEST_F(Throttle, TheLeftLeverRisesFromRow302ToRow87) {
  struct Case {
    double value;
    long long top;
  };
  // Half travel is 302 - 107.5 = 194.5, which is drawn at row 194.
  const Case cases[] = {{0, 302}, {16384, 87}, {8192, 194}};
  const host::Image& lever = hosted::bitmap(gauge, 9984);
  for (const Case& c : cases) {
    panel.set(quadrant::LEFT_THRUST.id, c.value);
    const host::Image picture = hosted::frame(gauge);
    EXPECT_EQ(gauge.views[LEFT_THRUST].y, c.top) << "value " << c.value;
    // The grip's middle, drawn where the bitmap's top puts it.
    EXPECT_EQ(picture.at(72 + 56, static_cast<int>(c.top) + 17), lever.at(56, 17));
  }
}

TEST_F(Throttle, TheFlapKnobStandsAtTheRowsOfEachFrame) {
  struct Case {
    double value;
    long long top, bottom;
  };
  // 5462 and 10923 are the first whole values past the limits 5461 and 10922, while the last frame
  // needs exactly 16384.
  const Case cases[] = {{0, 115, 159}, {5462, 181, 225}, {10923, 253, 297}, {16384, 305, 349}};
  for (const Case& c : cases) {
    panel.set(quadrant::FLAP_LEVER.id, c.value);
    hosted::frame(gauge);
    const Extent knob = extent_of(FLAP);
    EXPECT_EQ(knob.top, c.top) << "value " << c.value;
    EXPECT_EQ(knob.bottom, c.bottom) << "value " << c.value;
    EXPECT_EQ(knob.left, 293);
    EXPECT_EQ(knob.right, 319);
  }
}

TEST_F(Throttle, TheSpeedBrakeHandleStandsAtTheRowsOfEachFrame) {
  struct Case {
    double value;
    long long handle_top, shaft_end;
  };
  // The middle frame needs exactly 4800, and the last one any value above 16384, hence 16385.
  const Case cases[] = {{0, 6, 141}, {4800, 71, 191}, {16385, 221, 321}};
  for (const Case& c : cases) {
    panel.set(quadrant::SPEED_BRAKE.id, c.value);
    hosted::frame(gauge);
    const Extent lever = extent_of(SPEED_BRAKE);
    EXPECT_EQ(lever.top, c.handle_top) << "value " << c.value;
    EXPECT_EQ(lever.bottom, c.shaft_end) << "value " << c.value;
    EXPECT_EQ(lever.left, 8);
  }
  // The watches are never set here, so the frames come from the lever's value alone and no deploy
  // event goes out.
  EXPECT_TRUE(panel.take_events().empty());
}

}  // namespace
