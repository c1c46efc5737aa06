/*
 * Checks the gear lights' records and the mapping from token value to lamp frame, without drawing
 * anything. The mapping tests connect to the harness host, store a value under a lamp's token and
 * ask for that icon's value. Icons 1 to 3 are the top, left and right lamps; element 0 is the
 * background.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/gauges/gauge_harness.h"

namespace {

TEST(GearLightsRecords, MatchTheTable) {
  EXPECT_STREQ(harness::header().gauge_name, "zepk_gearlights");
  harness::expect_well_formed_records();
  struct Row {
    std::uint32_t resource_id;
    PIXPOINT position;
    std::uint32_t token;
  };
  // The rows follow the chain's order. It matters because the side lamps come after the top lamp
  // and overlap its lower end.
  const Row lamps[] = {{0x1400, {17, 1}, 332}, {0x1600, {-1, 35}, 333}, {0x1800, {35, 35}, 334}};
  const auto chain = harness::chain();
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(chain[0]->resource_id, 0x1200u);
  EXPECT_EQ(chain[0]->image_flags, 0x83u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ELEMENT_ICON& lamp = harness::icon(i + 1);
    EXPECT_EQ(lamp.header.resource_id, lamps[i].resource_id);
    EXPECT_EQ(lamp.header.position.x, lamps[i].position.x);
    EXPECT_EQ(lamp.header.position.y, lamps[i].position.y);
    EXPECT_EQ(lamp.source_var.id, lamps[i].token);
    EXPECT_EQ(lamp.frame_count, 3u);
    EXPECT_EQ(lamp.header.image_flags, 0x4083u);
  }
  EXPECT_TRUE(harness::click_areas().empty());
}

TEST(GearLamp, MapsTheValueToAFrame) {
  const FLOAT64 nan = std::numeric_limits<FLOAT64>::quiet_NaN();
  // 100 itself passes through, since only values above it are in transit. So do 3, -1 and 0.5,
  // which the callback neither rounds nor clamps. 16383.5 is not exactly 16383, so it counts as in
  // transit.
  const std::pair<FLOAT64, FLOAT64> cases[] = {
      {0, 0},    {1, 1},     {2, 2},     {3, 3},       {100, 100}, {100.5, 1}, {101, 1},
      {8192, 1}, {16382, 1}, {16383, 2}, {16383.5, 1}, {16384, 1}, {-1, -1},   {0.5, 0.5},
  };
  harness::Host& host = harness::connect();
  for (const auto& [value, frame] : cases) {
    host.variables[332] = value;
    EXPECT_EQ(harness::icon_value(harness::icon(1)), frame) << "value " << value;
  }
  host.variables[332] = nan;
  // NaN has a check of its own because it compares unequal even to itself, so EXPECT_EQ could not
  // pass.
  EXPECT_TRUE(std::isnan(harness::icon_value(harness::icon(1))));
}

// The doubles next to 16383 that share its high word are above 100: in transit, on every lamp. A
// compare of the high word alone would show them down.
TEST(GearLamp, IsInTransitWhereOnlyTheLowWordDiffersFromDown) {
  const std::pair<std::uint64_t, FLOAT64> cases[] = {
      {0x40CFFF8000000000, 2},  // 16383 itself
      {0x40CFFF8000000001, 1},
      {0x40CFFF8080000000, 1},
      {0x40CFFF80FFFFFFFF, 1},
  };
  harness::Host& host = harness::connect();
  for (const std::uint32_t lamp : {1u, 2u, 3u}) {
    // The lamps' tokens are consecutive: icon 1 reads 332, icon 3 reads 334.
    const std::uint32_t token = 331 + lamp;
    for (const auto& [pattern, frame] : cases) {
      host.variables[token] = std::bit_cast<FLOAT64>(pattern);
      EXPECT_EQ(harness::icon_value(harness::icon(lamp)), frame)
          << "lamp " << lamp << ", bits " << std::hex << pattern;
    }
  }
}

TEST(GearLamp, EachLampFollowsOnlyItsOwnToken) {
  harness::Host& host = harness::connect();
  // Three values with three different results, 2, 1 and 0, so any swap of tokens between lamps
  // fails.
  host.variables = {{332, 16383}, {333, 5000}, {334, 0}};
  EXPECT_EQ(harness::icon_value(harness::icon(1)), 2.0);
  EXPECT_EQ(harness::icon_value(harness::icon(2)), 1.0);
  EXPECT_EQ(harness::icon_value(harness::icon(3)), 0.0);
}

}  // namespace
