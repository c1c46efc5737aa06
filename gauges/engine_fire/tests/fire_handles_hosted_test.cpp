// The fire handles as the host drives them: module state shared by placements, the first
// pre-draw, the click areas and what each state draws.
#include <gtest/gtest.h>

#include <vector>

#include "tests/gauges/hosted/hosted_gauge.h"

namespace {

struct Engine {
  const char* module;
  std::uint32_t handle_event, bottle_event;
};
const Engine engines[] = {
    {"zep_k_engfire1", 66313, 66494},
    {"zep_k_engfire2", 66314, 66495},
};

constexpr PIXPOINT HANDLE = {10, 10};
constexpr PIXPOINT BOTTLE = {10, 60};
constexpr std::size_t HANDLE_ICON = 1, BOTTLE_ICON = 2;

class FireHandle : public ::testing::TestWithParam<Engine> {
 protected:
  // Each test loads the module afresh, so the states start at 0 as at a simulator's start.
  hosted::Panel panel;

  static std::uint32_t shown(const host::Placement& p, std::size_t element) {
    const host::ElementView& v = p.views[element];
    return v.frame && v.sprite != nullptr ? *v.frame : 99;
  }
  void click(host::Placement& p, PIXPOINT at) {
    host::press(p, at);
    host::release(p);
  }
};

TEST_P(FireHandle, TwoPlacementsShowAndChangeTheSameStates) {
  host::Placement& first = panel.place(GetParam().module);
  host::Placement& second = panel.place(GetParam().module);
  hosted::frame(first);
  hosted::frame(second);
  click(first, HANDLE);  // pull: 1 / 1
  hosted::frame(first);
  hosted::frame(second);
  for (const host::Placement* p : {&first, &second}) {
    EXPECT_EQ(shown(*p, HANDLE_ICON), 1u);
    EXPECT_EQ(shown(*p, BOTTLE_ICON), 1u);
  }
  click(second, BOTTLE);  // discharge: 0 / 0
  hosted::frame(first);
  EXPECT_EQ(shown(first, HANDLE_ICON), 0u);
  EXPECT_EQ(shown(first, BOTTLE_ICON), 0u);
  EXPECT_EQ(panel.take_events(), (std::vector<host::SentEvent>{{GetParam().bottle_event, 0},
                                                               {GetParam().handle_event, 1},
                                                               {GetParam().bottle_event, 0}}));
}

TEST_P(FireHandle, OnlyTheFirstPreDrawOfTheModulesLifeClearsTheStates) {
  host::Placement& first = panel.place(GetParam().module);
  click(first, BOTTLE);  // armed before anything was drawn
  hosted::frame(first);  // the first pre-draw clears it, after this frame's values were taken
  hosted::frame(first);
  EXPECT_EQ(shown(first, BOTTLE_ICON), 0u);

  click(first, BOTTLE);
  hosted::frame(first);
  EXPECT_EQ(shown(first, BOTTLE_ICON), 1u);
  // Later pre-draws, of this placement or of one created later, leave the states alone.
  host::Placement& later = panel.place(GetParam().module);
  hosted::frame(later);
  hosted::frame(later);
  hosted::frame(first);
  EXPECT_EQ(shown(later, BOTTLE_ICON), 1u);
  EXPECT_EQ(shown(first, BOTTLE_ICON), 1u);
  host::end_life(first);
  hosted::frame(later);
  EXPECT_EQ(shown(later, BOTTLE_ICON), 1u) << "a pre-kill clears nothing";
}

TEST_P(FireHandle, ClicksBesideTheRectanglesReachNothing) {
  host::Placement& p = panel.place(GetParam().module);
  hosted::frame(p);
  for (PIXPOINT at : {PIXPOINT{31, 60}, PIXPOINT{20, 40}}) {
    EXPECT_FALSE(host::press(p, at)) << "(" << at.x << ", " << at.y << ")";
    host::release(p);
    hosted::frame(p);
    EXPECT_EQ(shown(p, HANDLE_ICON), 0u);
    EXPECT_EQ(shown(p, BOTTLE_ICON), 0u);
  }
  EXPECT_TRUE(panel.take_events().empty());
}

TEST_P(FireHandle, DrawsOnlyTheLitPlates) {
  host::Placement& p = panel.place(GetParam().module);
  const host::Image dark = hosted::frame(p);
  EXPECT_EQ(dark.width, 37);
  EXPECT_EQ(dark.height, 78);
  EXPECT_EQ(hosted::count_drawn(dark), 0u) << "both states 0: nothing at all";
  EXPECT_TRUE(hosted::ink(p).empty());

  click(p, HANDLE);  // 1 / 1: both plates, every pixel of each
  const host::Image both = hosted::frame(p);
  EXPECT_EQ(hosted::count_drawn(both), 37u * 30u + 26u * 26u);
  click(p, HANDLE);  // 0 / 1: the bottle plate alone
  const host::Image bottle = hosted::frame(p);
  EXPECT_EQ(hosted::count_drawn(bottle), 26u * 26u);
  EXPECT_EQ(bottle.at(0, 0), host::NOTHING);
  EXPECT_NE(bottle.at(6, 50), host::NOTHING);
}

INSTANTIATE_TEST_SUITE_P(Engines, FireHandle, ::testing::ValuesIn(engines),
                         [](const auto& engine) { return std::string(engine.param.module); });

}  // namespace
