// Which shipped gauges hold the sound library, and for how long: a PanelTone.dll stands beside
// this test program, where the modules look for it.
#include <gtest/gtest.h>

#include <string>

#include "tests/gauges/hosted/hosted_gauge.h"
#include "tests/support/this_platform.h"

namespace {

struct Binding {
  const char* module;
  bool binds;
};
// Where binds is false, every check in the test expects the library to be absent, so even a brief
// bind that lasted past place() would fail.
const Binding bindings[] = {
    {"zep_k_throttle", true},  {"zep_k_engfire1", true},        {"zep_k_engfire2", false},
    {"zepk_gearlights", true}, {"zep_k_engwarn1_center", true}, {"zep_k_engwarn2_center", true},
};

bool panel_tone_loaded() {
  return this_platform::loaded_sound_library().has_value();
}

class SoundLibrary : public ::testing::TestWithParam<Binding> {};

TEST_P(SoundLibrary, IsHeldFromTheFirstPreInitializeToTheLastPreKill) {
  // A library left over from an earlier case would make the later checks meaningless.
  ASSERT_FALSE(panel_tone_loaded());
  hosted::Panel panel;
  host::Placement& first = panel.place(GetParam().module);
  EXPECT_EQ(panel_tone_loaded(), GetParam().binds) << "after the first pre-initialize";
  host::Placement& second = panel.place(GetParam().module);
  hosted::frame(first);
  hosted::frame(second);
  // For a gauge that binds, the second placement's bind must keep the library loaded after the
  // first one is given back.
  host::end_life(first);
  EXPECT_EQ(panel_tone_loaded(), GetParam().binds) << "one placement is still alive";
  host::end_life(second);
  // The panel still holds the module here, so the release has to come from the last pre-kill and
  // not from unloading the module.
  EXPECT_FALSE(panel_tone_loaded()) << "every bind released";
}

INSTANTIATE_TEST_SUITE_P(Shipped, SoundLibrary, ::testing::ValuesIn(bindings),
                         [](const auto& binding) { return std::string(binding.param.module); });

}  // namespace
