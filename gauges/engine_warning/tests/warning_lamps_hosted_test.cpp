// Both warning lamps on one panel, as the host draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "gauges/engine_warning/facts.h"
#include "tests/gauges/hosted/hosted_gauge.h"

namespace {

// The ids come from the facts, while Case below names its fields by the numbers 564 and 574; the
// two must stay in step.
constexpr std::uint32_t ENGINE_1_TOKEN = facts::engine_warning::engine_1.lamp_token.id;
constexpr std::uint32_t ENGINE_2_TOKEN = facts::engine_warning::engine_2.lamp_token.id;

// Members initialise in declaration order, so the panel has to come before the two references that
// place() returns. Each test gets a new fixture and with it its own panel.
struct Lamps : ::testing::Test {
  hosted::Panel panel;
  host::Placement& engine_1 = panel.place(facts::engine_warning::engine_1.gauge_name);
  host::Placement& engine_2 = panel.place(facts::engine_warning::engine_2.gauge_name);
};

// Both tokens are set before either lamp is drawn, so a lamp reading its neighbour's token shows
// up. In {1, 2} the second lamp is dark because 2 is not exactly 1.
TEST_F(Lamps, EachFollowsOnlyItsOwnToken) {
  struct Case {
    double token_564, token_574;
    bool lit_1, lit_2;
  };
  const Case cases[] = {
      {0, 0, false, false}, {1, 0, true, false}, {0, 1, false, true},
      {1, 1, true, true},   {1, 2, true, false}, {-1, 1, false, true},
  };
  for (const Case& c : cases) {
    panel.set(ENGINE_1_TOKEN, c.token_564);
    panel.set(ENGINE_2_TOKEN, c.token_574);
    EXPECT_EQ(hosted::count_drawn(hosted::frame(engine_1)) > 0, c.lit_1)
        << "564=" << c.token_564 << " 574=" << c.token_574;
    EXPECT_EQ(hosted::count_drawn(hosted::frame(engine_2)) > 0, c.lit_2)
        << "564=" << c.token_564 << " 574=" << c.token_574;
  }
  EXPECT_TRUE(panel.take_events().empty());
}

// The corners are not symmetric: three pixels each at the top left, top right and bottom left,
// four at the bottom right, 13 in all.
TEST_F(Lamps, LitDrawsExactlyTheLampAndNeverItsBlackCorners) {
  const std::set<std::pair<int, int>> corners = {
      {0, 0},  {1, 0},  {0, 1},   {11, 0},  {12, 0},  {12, 1},  {0, 11},
      {0, 12}, {1, 12}, {12, 10}, {12, 11}, {11, 12}, {12, 12},
  };
  panel.set(ENGINE_1_TOKEN, 1);
  panel.set(ENGINE_2_TOKEN, 1);
  for (auto [placement, lamp_id] : {std::pair{&engine_1, 0x1300u}, {&engine_2, 0x1400u}}) {
    const host::Image picture = hosted::frame(*placement);
    const host::Image& lamp = hosted::bitmap(*placement, lamp_id);
    // Sizes are checked first, fatally, because the loops below address a fixed 13 x 13 grid.
    ASSERT_EQ(picture.width, 13);
    ASSERT_EQ(picture.height, 13);
    for (int y = 0; y < 13; ++y) {
      for (int x = 0; x < 13; ++x) {
        const bool corner = corners.count({x, y}) != 0;
        EXPECT_EQ(picture.at(x, y), corner ? host::NOTHING : lamp.at(x, y))
            << "lamp " << lamp_id << " at (" << x << ", " << y << ")";
      }
    }
    // The comparison above would also pass where lamp and picture are both NOTHING outside the
    // corners. The count rules that out: 169 - 13 = 156 pixels must show.
    EXPECT_EQ(hosted::count_drawn(picture), 169u - 13u);
  }
}

// A count of 0 covers the whole gauge, so the background must leave no pixel either. The values
// 0.999 and 1.000001 sit close on both sides of the one lit value.
TEST_F(Lamps, DarkDrawsNothingAtAll) {
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {
      0, 0.999, 1.000001, 2, 100, -1, inf, -inf, std::numeric_limits<double>::quiet_NaN()};
  for (double v : values) {
    panel.set(ENGINE_1_TOKEN, v);
    panel.set(ENGINE_2_TOKEN, v);
    EXPECT_EQ(hosted::count_drawn(hosted::frame(engine_1)), 0u) << "value " << v;
    EXPECT_EQ(hosted::count_drawn(hosted::frame(engine_2)), 0u) << "value " << v;
  }
}

}  // namespace
