// Which frame an icon shows and where a slider goes, for the values gauges really return.
#include "host/module/element_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The expected frame is empty where the value names no frame.
struct IndexCase {
  double value;
  std::uint32_t frames;
  std::optional<std::uint32_t> frame;
};

TEST(IconFrame, OnlyAWholeNumberBelowTheFrameCountNamesAFrame) {
  // There is no rounding and no tolerance: 1.0000001 is refused rather than taken as frame 1.
  // Negative zero equals zero and so names frame 0. 4e9 fits in 32 unsigned bits but not in 32
  // signed ones, so the comparison with the frame count has to come before any narrowing to a
  // signed type.
  const IndexCase cases[] = {
      {0.0, 3, 0u},
      {2.0, 3, 2u},
      {-0.0, 3, 0u},
      {3.0, 3, std::nullopt},
      {100.0, 3, std::nullopt},
      {0.5, 3, std::nullopt},
      {1.0000001, 3, std::nullopt},
      {-1.0, 3, std::nullopt},
      {nan, 3, std::nullopt},
      {inf, 3, std::nullopt},
      {-inf, 3, std::nullopt},
      {0.0, 0, std::nullopt},
      {4e9, 5'000'000u, std::nullopt},
  };
  for (const IndexCase& c : cases) {
    EXPECT_EQ(host::icon_frame(c.value, c.frames), c.frame) << c.value << " of " << c.frames;
  }
}

struct OffsetCase {
  double value;
  double scale;
  std::optional<std::int32_t> offset;
};

TEST(AxisOffset, RoundsHalfAwayFromZeroAndRefusesTheAbsurd) {
  // Dividing by 16384, a power of two, is exact, so 8192 gives exactly -107.5 and the case really
  // tests a half.
  const double lever = -215.0 / 16384.0;
  // The check has to be on the product, not on the value alone: 1e300 x 1e300 is infinite though
  // both factors are finite. MAX_AXIS_OFFSET itself is still accepted, and one beyond it on either
  // side is not.
  const OffsetCase cases[] = {
      {0.0, lever, 0},
      {16384.0, lever, -215},
      {8192.0, lever, -108},  // -107.5
      {-8192.0, lever, 108},  // 107.5
      {1.0, 0.5, 1},          // 0.5
      {-1.0, 0.5, -1},        // -0.5
      {3.0, 0.25, 1},         // 0.75
      {1.0, 0.25, 0},         // 0.25
      {5.0, 0.0, 0},
      {inf, lever, std::nullopt},
      {nan, 1.0, std::nullopt},
      {inf, 0.0, std::nullopt},  // inf x 0 is NaN
      {1e300, 1e300, std::nullopt},
      {host::MAX_AXIS_OFFSET, 1.0, static_cast<std::int32_t>(host::MAX_AXIS_OFFSET)},
      {host::MAX_AXIS_OFFSET + 1, 1.0, std::nullopt},
      {-host::MAX_AXIS_OFFSET - 1, 1.0, std::nullopt},
  };
  for (const OffsetCase& c : cases) {
    EXPECT_EQ(host::axis_offset(c.value, c.scale), c.offset) << c.value << " x " << c.scale;
  }
}

}  // namespace
