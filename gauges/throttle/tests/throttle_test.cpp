/*
 * Checks the throttle module's records and callbacks by calling them directly through the harness,
 * with no drawing. A test sets host variables, calls a callback through its element or click
 * record, then compares the returned value and the events the host received. Expected ids and
 * numbers are written out as literals, so a wrong shared constant cannot agree with itself. Order
 * matters for the speed brake: its two watched variables change only at a pre-update, while the
 * lever values are read when the callback runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/gauges/gauge_harness.h"

namespace {

using harness::Event;

// Positions in the element chain, passed to harness::icon and harness::slider.
// ElementChainMatchesTheTable checks the kind found at each one.
enum Chain : std::size_t { BACKGROUND, FLAP, LEFT_THRUST, RIGHT_THRUST, SPEED_BRAKE };
// Negative because rows count downwards and the lever rises. The divisor is a power of two, so the
// quotient is exact and can be compared with EXPECT_EQ.
constexpr FLOAT64 SCALE = -215.0 / 16384.0;
const FLOAT64 NaN = std::numeric_limits<FLOAT64>::quiet_NaN();

// Equal, with NaN equal to NaN: a value passed through unchanged stays NaN.
::testing::AssertionResult same(FLOAT64 found, FLOAT64 wanted) {
  if (found == wanted || (std::isnan(found) && std::isnan(wanted))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "found " << found << ", wanted " << wanted;
}

TEST(ThrottleRecords, AreWellFormed) {
  EXPECT_STREQ(harness::header().gauge_name, "zep_k_throttle");
  harness::expect_well_formed_records();
}

TEST(ThrottleRecords, ElementChainMatchesTheTable) {
  struct Row {
    std::uint32_t kind, resource_id;
    PIXPOINT position;
    std::uint32_t token, frames;
  };
  // Resource ids in decimal: 8704 is 0x2200, the background. A zero token or frame count in the
  // background row, or a zero frame count in a slider row, is a filler that the loop never
  // compares.
  const Row rows[] = {
      {ELEMENT_TYPE_STATIC_IMAGE, 8704, {0, 0}, 0, 0},
      {ELEMENT_TYPE_ICON, 8960, {285, 0}, 328, 4},
      {ELEMENT_TYPE_SLIDER, 9984, {72, 302}, 128, 0},
      {ELEMENT_TYPE_SLIDER, 10240, {180, 302}, 163, 0},
      {ELEMENT_TYPE_ICON, 10496, {5, 5}, 325, 3},
  };
  const auto chain = harness::chain();
  // Must stop the test on a mismatch, since the loop indexes rows by the chain's length.
  ASSERT_EQ(chain.size(), std::size(rows));
  for (std::size_t i = 0; i < chain.size(); ++i) {
    SCOPED_TRACE(i);
    const Row& row = rows[i];
    EXPECT_EQ(chain[i]->element_type, row.kind);
    EXPECT_EQ(chain[i]->resource_id, row.resource_id);
    EXPECT_EQ(chain[i]->position.x, row.position.x);
    EXPECT_EQ(chain[i]->position.y, row.position.y);
    EXPECT_EQ(chain[i]->image_flags, 0x83u);
    if (row.kind == ELEMENT_TYPE_ICON) {
      EXPECT_EQ(harness::icon(i).source_var.id, row.token);
      EXPECT_EQ(harness::icon(i).frame_count, row.frames);
    }
    if (row.kind == ELEMENT_TYPE_SLIDER) {
      const ELEMENT_SLIDER& s = harness::slider(i);
      EXPECT_EQ(s.source_var_x.id, 0u);
      EXPECT_EQ(s.scale_x, 0.0);
      EXPECT_EQ(s.source_var_y.id, row.token);
      EXPECT_EQ(s.scale_y, -0.01312255859375);
      // The x callback exists even though its token is 0 and its scale 0.0; the sideways test
      // below calls it.
      EXPECT_NE(s.value_callback_x, nullptr);
    }
  }
}

TEST(ThrottleRecords, ClickAreasMatchTheTable) {
  struct Row {
    PIXRECT box;
    std::int32_t cursor;
    std::uint32_t flags, event;
  };
  // Cursor 1 goes with the areas that move something up and 2 with those that move it down. The
  // first six rows, the ones that repeat while held, have 0x00200000 set on top of the 0x20000000
  // common to the whole table.
  const Row rows[] = {
      {{166, 93, 33, 121}, 1, 0x20200000, 65609}, {{168, 213, 29, 184}, 2, 0x20200000, 65617},
      {{110, 92, 46, 120}, 1, 0x20200000, 65964}, {{109, 213, 45, 183}, 2, 0x20200000, 65966},
      {{212, 91, 44, 121}, 1, 0x20200000, 65969}, {{212, 213, 46, 178}, 2, 0x20200000, 65971},
      {{4, 103, 32, 45}, 1, 0x20000000, 66065},   {{3, 171, 15, 45}, 1, 0x20000000, 65853},
      {{6, 306, 32, 43}, 2, 0x20000000, 66064},   {{307, 123, 35, 34}, 1, 0x20000000, 65759},
      {{301, 310, 41, 27}, 2, 0x20000000, 65758},
  };
  const auto areas = harness::click_areas();
  ASSERT_EQ(areas.size(), std::size(rows));
  for (std::size_t i = 0; i < areas.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const MOUSERECT& a = *areas[i];
    EXPECT_EQ(a.relative_box.x, rows[i].box.x);
    EXPECT_EQ(a.relative_box.y, rows[i].box.y);
    EXPECT_EQ(a.relative_box.width, rows[i].box.width);
    EXPECT_EQ(a.relative_box.height, rows[i].box.height);
    EXPECT_EQ(a.cursor, rows[i].cursor);
    EXPECT_EQ(a.mouse_flags, rows[i].flags);
    // One event with value 0 per call, and 0 returned whatever the host answers.
    harness::Host& host = harness::connect();
    // An answer other than 0, so a click function that passed the host's result on would be caught
    // by the next check.
    host.results = {-7};
    // Clicks are numbered from 1, the array from 0.
    EXPECT_EQ(harness::click(i + 1), 0);
    EXPECT_EQ(host.events, (std::vector<Event>{{rows[i].event, 0}}));
  }
}

TEST(FlapLever, MapsTheValueToAFrame) {
  // Each limit is tried on both sides. 5461 passes through unchanged and 5461.5 gives 1; 10922
  // still gives 1 and 10922.5 gives 2. Frame 3 needs exactly 16384, so 20000 falls back to 2.
  // Negative values and NaN satisfy none of the comparisons and come back as they are.
  const std::pair<FLOAT64, FLOAT64> cases[] = {
      {0, 0},     {1, 1},     {3, 3},     {5461, 5461}, {5461.5, 1}, {10922, 1}, {10922.5, 2},
      {16383, 2}, {16384, 3}, {20000, 2}, {-1, -1},     {2.5, 2.5},  {NaN, NaN}, {-0.5, -0.5},
  };
  harness::Host& host = harness::connect();
  for (const auto& [value, frame] : cases) {
    host.variables[328] = value;
    EXPECT_TRUE(same(harness::icon_value(harness::icon(FLAP)), frame)) << "value " << value;
  }
  EXPECT_TRUE(host.events.empty());
}

class SpeedBrakeLever : public ::testing::Test {
 protected:
  harness::Host& host = harness::connect();
  // What the host does each frame: the pre-update refreshes the watched variables first.
  FLOAT64 frame_with(FLOAT64 lever, FLOAT64 watch_60, FLOAT64 watch_324) {
    host.variables[325] = lever;
    host.variables[60] = watch_60;
    host.variables[324] = watch_324;
    // Must come after the assignments and before the callback. Without it the callback would judge
    // by the watches of the previous pre-update.
    harness::serve(PANEL_SERVICE_PRE_UPDATE);
    return harness::icon_value(harness::icon(SPEED_BRAKE));
  }
};

TEST_F(SpeedBrakeLever, FollowsItsTokenWhileEitherWatchIsZero) {
  // 4800 counts only when exact, so its neighbours half a unit away pass through. The upper limit
  // is strict: 16384 is returned as it is, and 16384.5 gives 2.
  const std::pair<FLOAT64, FLOAT64> cases[] = {
      {0, 0},         {1, 1},       {2, 2},   {4800, 1},  {4799.5, 4799.5}, {4800.5, 4800.5},
      {16384, 16384}, {16384.5, 2}, {-3, -3}, {NaN, NaN}, {16385, 2},
  };
  for (const auto& [lever, frame] : cases) {
    // -0.0 is zero as well: only a value other than 0.0 counts as non-zero.
    for (const auto& [a, b] :
         {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, -0.5}, {NaN, 0.0}, {-0.0, 1.0}, {NaN, -0.0}}) {
      EXPECT_TRUE(same(frame_with(lever, a, b), frame))
          << "lever " << lever << ", watches " << a << ", " << b;
    }
  }
  EXPECT_TRUE(host.events.empty());
}

TEST_F(SpeedBrakeLever, DeploysItselfWhileBothWatchesAreNonZero) {
  // The lever's value has no say once both watches are non-zero, so even NaN gives 2, the host's
  // result of 0 plus 2. A NaN watch counts as non-zero because it compares unequal to 0.0.
  for (FLOAT64 lever : {0.0, 4800.0, 16384.0, NaN}) {
    for (const auto& [a, b] : {std::pair{0.25, -1.0}, {NaN, 1.0}, {-0.0001, NaN}}) {
      host.events.clear();
      EXPECT_EQ(frame_with(lever, a, b), 2.0)
          << "lever " << lever << ", watches " << a << ", " << b;
      EXPECT_EQ(host.events, (std::vector<Event>{{65786, 16384}}));
    }
  }
  host.events.clear();
  frame_with(0, 1, 1);
  frame_with(0, 1, 1);
  EXPECT_EQ(host.events.size(), 2u) << "no memory: every call sends again";
  host.events.clear();
  // One watch back at zero restores the ordinary mapping at the next pre-update: 4800 gives 1 and
  // nothing is sent.
  EXPECT_EQ(frame_with(4800, 0, 1), 1.0);
  EXPECT_TRUE(host.events.empty());
}

TEST_F(SpeedBrakeLever, ShiftsTheFrameByTheEventResult) {
  // The sum is taken in unsigned 32-bit arithmetic. A result of -1 becomes 4294967295 and wraps to
  // 1 when 2 is added, whereas -3 becomes 4294967293 and ends at 4294967295 instead of -1.
  const std::pair<std::int32_t, FLOAT64> cases[] = {
      {0, 2}, {5, 7}, {-1, 1}, {-2, 0}, {1, 3}, {-3, 4294967295.0},
  };
  for (const auto& [result, frame] : cases) {
    host.results = {result};
    EXPECT_EQ(frame_with(16384, 1, 1), frame) << "host result " << result;
  }
}

TEST(ThrottleService, PreUpdateLooksUpToken60Then324) {
  harness::Host& host = harness::connect();
  harness::serve(PANEL_SERVICE_PRE_INITIALIZE);
  harness::serve(PANEL_SERVICE_PRE_UPDATE);
  EXPECT_EQ(host.lookups, (std::vector<std::uint32_t>{60, 324}));
  harness::serve(PANEL_SERVICE_PRE_DRAW);
  harness::serve(PANEL_SERVICE_PRE_KILL);
  // Still the two lookups from the pre-update, so drawing and shutting down refresh neither watch.
  EXPECT_EQ(host.lookups.size(), 2u);
}

TEST(ThrustLevers, ReturnTheirValuesUnchangedAndNeverMoveSideways) {
  harness::Host& host = harness::connect();
  // Values below zero, past full travel and infinite are included because the callback must not
  // clamp them.
  const FLOAT64 values[] = {0, -500, 8192, 16384, 20000, std::numeric_limits<FLOAT64>::infinity()};
  for (std::size_t lever : {LEFT_THRUST, RIGHT_THRUST}) {
    ELEMENT_SLIDER& s = harness::slider(lever);
    for (FLOAT64 v : values) {
      host.variables[s.source_var_y.id] = v;
      host.variables[0] = 99;  // token 0 names nothing and is never refreshed
      EXPECT_EQ(harness::slider_y_value(s), v);
      EXPECT_EQ(harness::slider_x_value(s), 0.0);
    }
  }
}

TEST(ThrustLevers, RiseTwoHundredFifteenPixelsOverFullTravel) {
  const ELEMENT_SLIDER& left = harness::slider(LEFT_THRUST);
  // Worked from the record's position and scale alone, without the callback: 302 - 215 = 87 at
  // full travel.
  EXPECT_EQ(left.header.position.y + 0 * left.scale_y, 302.0);
  EXPECT_EQ(left.header.position.y + 16384 * left.scale_y, 87.0);
  EXPECT_EQ(8192 * left.scale_y, -107.5);
  EXPECT_EQ(left.scale_y, SCALE);
}

TEST(ThrottleClicks, ChangeNothingTheLeversShow) {
  harness::Host& host = harness::connect();
  // Both levers start on values that map to a frame, 3 for the flap and 1 for the speed brake, so
  // a click that altered either variable would probably show.
  host.variables = {{328, 16384}, {325, 4800}};
  const FLOAT64 flap_before = harness::icon_value(harness::icon(FLAP));
  const FLOAT64 brake_before = harness::icon_value(harness::icon(SPEED_BRAKE));
  for (std::size_t n = 1; n <= 11; ++n) harness::click(n);
  EXPECT_EQ(harness::icon_value(harness::icon(FLAP)), flap_before);
  EXPECT_EQ(harness::icon_value(harness::icon(SPEED_BRAKE)), brake_before);
  // One event for each click and none from the four lever readings, as no pre-update has made the
  // watches non-zero.
  EXPECT_EQ(host.events.size(), 11u);
}

}  // namespace

// Each test case runs in a process of its own, so this sees the module as it was loaded: the
// watched variables hold 0 until a pre-update looks them up.
TEST(ThrottleAtLoad, TheSpeedBrakeSendsNothingBeforeTheFirstPreUpdate) {
  // No pre-update may be served in this test. The host already holds 1 for both watches, but the
  // module has not looked them up.
  harness::Host& host = harness::connect();
  host.variables = {{60, 1}, {324, 1}, {325, 4800}};
  // The lever's own variable is read at once, so 4800 gives 1. Had the watches been seen, the
  // result would be 2 with an event.
  EXPECT_EQ(harness::icon_value(harness::icon(SPEED_BRAKE)), 1.0);
  EXPECT_TRUE(host.events.empty());
}
