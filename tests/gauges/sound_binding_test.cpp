// Built into every gauge's test; GAUGE_BINDS_SOUND_LIBRARY (0 or 1) says whether the gauge binds
// PanelTone. Five of the six gauges have no free-standing variables: their service callback jumps
// to a separate function for the work of codes 4 and 12. The throttle's callback does that work
// itself.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "tests/gauges/gauge_harness.h"

namespace {

constexpr bool BINDS = GAUGE_BINDS_SOUND_LIBRARY != 0;

struct Step {
  std::int32_t code;
  int loads;             // after the step, for a gauge that binds; none for one that does not
  std::size_t releases;  // the same
};

// Through the module's own service callback, as the host calls it.
TEST(SoundBinding, EachPreInitializeLoadsAndEachPreKillGivesOneLoadBack) {
  harness::Host& host = harness::connect();
  // The module's state outlives a host: placements that an earlier case left are killed first.
  for (std::size_t released = ~std::size_t{0}; released != host.sound_releases.size();) {
    released = host.sound_releases.size();
    harness::serve(PANEL_SERVICE_PRE_KILL);
  }
  host = harness::Host{};

  const Step steps[] = {
      {PANEL_SERVICE_PRE_INITIALIZE, 1, 0},
      {PANEL_SERVICE_PRE_UPDATE, 1, 0},
      {PANEL_SERVICE_PRE_DRAW, 1, 0},
      {PANEL_SERVICE_PRE_INITIALIZE, 2, 0},  // a second placement
      {PANEL_SERVICE_PRE_UPDATE, 2, 0},
      {PANEL_SERVICE_PRE_DRAW, 2, 0},
      {PANEL_SERVICE_PRE_KILL, 2, 1},
      {PANEL_SERVICE_PRE_KILL, 2, 2},
      {PANEL_SERVICE_PRE_KILL, 2, 2},  // one more than it loaded: nothing more to give back
      {PANEL_SERVICE_PRE_INITIALIZE, 3, 2},
      {PANEL_SERVICE_PRE_KILL, 3, 3},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i << ", code " << steps[i].code);
    harness::serve(steps[i].code);
    EXPECT_EQ(host.sound_loads, BINDS ? steps[i].loads : 0);
    EXPECT_EQ(host.sound_releases.size(), BINDS ? steps[i].releases : 0);
  }
  for (void* handle : host.sound_releases) EXPECT_EQ(handle, harness::panel_tone());
}

}  // namespace
