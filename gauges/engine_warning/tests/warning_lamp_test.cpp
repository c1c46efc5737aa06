// Built once per engine; ENGINE_UNDER_TEST (1 or 2) picks the expected values.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "tests/gauges/gauge_harness.h"

namespace {

// One engine's expected records. The other engine's token is kept too, so a test can show that
// this lamp ignores it.
struct Expected {
  const char* name;
  std::uint32_t background_id, lamp_id, token, other_engine_token;
};
constexpr Expected engines[] = {
    {"zep_k_engwarn1_center", 0x1100, 0x1300, 564, 574},
    {"zep_k_engwarn2_center", 0x1200, 0x1400, 574, 564},
};
// As a constant expression this also guards the build: an ENGINE_UNDER_TEST outside 1 and 2
// indexes past the table and fails to compile.
constexpr Expected expected = engines[ENGINE_UNDER_TEST - 1];

TEST(WarningLampRecords, MatchTheEngine) {
  EXPECT_STREQ(harness::header().gauge_name, expected.name);
  harness::expect_well_formed_records();
  const auto chain = harness::chain();
  // A fatal check, because the lines below index the chain: element 0 is the background, element 1
  // the lamp.
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0]->resource_id, expected.background_id);
  EXPECT_EQ(chain[0]->image_flags, 0x83u);
  const ELEMENT_ICON& lamp = harness::icon(1);
  EXPECT_EQ(lamp.header.resource_id, expected.lamp_id);
  EXPECT_EQ(lamp.source_var.id, expected.token);
  EXPECT_EQ(lamp.frame_count, 2u);
  EXPECT_EQ(lamp.header.image_flags, 0x4083u);
  EXPECT_EQ(lamp.header.position.x, 0);
  EXPECT_EQ(lamp.header.position.y, 0);
  EXPECT_TRUE(harness::click_areas().empty());
}

// The callback's result is a frame index, and frame 0 is the lit one, so 1 maps to 0 and
// everything else to 1. NaN equals nothing, itself included, and must come out dark.
TEST(WarningLamp, IsLitOnlyAtExactlyOne) {
  const FLOAT64 inf = std::numeric_limits<FLOAT64>::infinity();
  const std::pair<FLOAT64, FLOAT64> cases[] = {
      {1, 0},    {0, 1},  {0.999, 1}, {1.000001, 1}, {2, 1},
      {100, 1},  {-1, 1}, {inf, 1},   {-inf, 1},     {std::numeric_limits<FLOAT64>::quiet_NaN(), 1},
      {-0.0, 1},
  };
  harness::Host& host = harness::connect();
  for (const auto& [value, frame] : cases) {
    host.variables[expected.token] = value;
    EXPECT_EQ(harness::icon_value(harness::icon(1)), frame) << "value " << value;
  }
}

// The doubles next to 1 that share its high word: a compare of that word alone would light them.
TEST(WarningLamp, IsDarkWhereOnlyTheLowWordDiffersFromOne) {
  const std::pair<std::uint64_t, FLOAT64> cases[] = {
      {0x3FF0000000000000, 0},  // 1 itself
      {0x3FF0000000000001, 1},
      {0x3FF0000080000000, 1},
      {0x3FF00000FFFFFFFF, 1},
  };
  harness::Host& host = harness::connect();
  for (const auto& [pattern, frame] : cases) {
    // Written as a bit pattern because these neighbours of 1 are awkward as decimals;
    // 0x3FF0000000000001 is the very next double above 1.
    host.variables[expected.token] = std::bit_cast<FLOAT64>(pattern);
    EXPECT_EQ(harness::icon_value(harness::icon(1)), frame) << "bits " << std::hex << pattern;
  }
}

TEST(WarningLamp, FollowsOnlyItsOwnEnginesToken) {
  harness::Host& host = harness::connect();
  // Assigning the whole container leaves just the other engine's token set, so a lamp wired to the
  // wrong token would return 0 (lit) here instead of 1.
  host.variables = {{expected.other_engine_token, 1}};
  EXPECT_EQ(harness::icon_value(harness::icon(1)), 1.0);
  host.variables[expected.token] = 1;
  EXPECT_EQ(harness::icon_value(harness::icon(1)), 0.0);
}

}  // namespace
