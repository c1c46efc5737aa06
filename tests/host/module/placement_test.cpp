// A placement's life, values, drawing and mouse, on records built by hand.
#include "host/module/placement.h"

#include <gtest/gtest.h>

#include "host/module/host_session.h"
#include "tests/host/fixtures/hand_gauge.h"

namespace {

using host::rgb;

using hand::BACK;
using hand::FRAME0;
using hand::hand_art;
using hand::KNOB;

// The order of the members matters: gauge points into records, and p is made from gauge, so each
// must be built before the next and destroyed after it.
struct PlacementTest : testing::Test {
  hand::HandGauge records;
  host::LoadedGauge gauge = records.loaded(hand_art());
  host::Placement p = host::make_placement(gauge, host::unshielded());

  // The hand values and call lists are globals shared by all the tests in this program, so what an
  // earlier test left must be cleared.
  void SetUp() override {
    hand::calls.clear();
    hand::services.clear();
    hand::icon_value = 0.0;
    hand::slider_x = hand::slider_y = 0.0;
  }
};

TEST_F(PlacementTest, EachPlacementLivesItsOwnLifeOnTheSharedRecords) {
  host::Placement second = host::make_placement(gauge, host::unshielded());
  host::begin_life(p);
  host::begin_life(second);
  host::run_frame(p);
  // Changed between the two frames: p has already read 0 and second will read 1, although both use
  // the same icon record.
  hand::icon_value = 1.0;
  host::run_frame(second);
  host::end_life(second);
  host::end_life(second);  // once only
  host::end_life(p);
  // The two lives begin with 4 and 4, each frame sends 6 and then 10, and each life ends with one
  // 12. The repeated end_life(second) adds nothing.
  EXPECT_EQ(hand::services, (std::vector<std::int32_t>{4, 4, 6, 10, 6, 10, 12, 12}));
  EXPECT_EQ(p.views[1].frame, 0u);  // each keeps what it showed in its own last frame
  EXPECT_EQ(second.views[1].frame, 1u);
}

TEST_F(PlacementTest, DrawsTheChainInOrderClippedToTheBackground) {
  hand::icon_value = 0.0;
  hand::slider_x = 1.0;  // x scale 1: one right
  hand::slider_y = 3.0;  // y scale -0.5: -1.5 rounds to -2
  host::run_frame(p);
  // Stops the test before views is indexed if the chain does not give its three elements:
  // background, icon, slider.
  ASSERT_EQ(p.views.size(), 3u);
  EXPECT_EQ(p.views[2].dx, 1);
  EXPECT_EQ(p.views[2].dy, -2);
  const host::Image picture = host::draw(p);
  ASSERT_EQ(picture.width, 20);
  ASSERT_EQ(picture.height, 10);
  EXPECT_EQ(picture.at(0, 2), FRAME0);  // the icon at (-1, 2) shows columns 1 and 2 of its frame
  // The icon's three columns fall on -1, 0 and 1, so column 2 is background again.
  EXPECT_EQ(picture.at(2, 2), BACK);
  // The 2 x 2 knob covers columns 5 and 6 and rows 3 and 4; the pixel at (4, 3) just left of it is
  // still background.
  EXPECT_EQ(picture.at(5, 3), KNOB);  // the slider at (4 + 1, 5 - 2)
  EXPECT_EQ(picture.at(6, 4), KNOB);
  EXPECT_EQ(picture.at(4, 3), BACK);
}

TEST_F(PlacementTest, AnIconWithoutAFrameOrABitmapDrawsNothing) {
  // The icon has two frames from id 200 on, so 1 means bitmap 201, which hand_art() does not
  // supply. 2 is past the last frame, 0.5 is not whole and -1 is negative.
  for (double value : {1.0, 2.0, 0.5, -1.0}) {  // 1: frame without bitmap; the rest name none
    hand::icon_value = value;
    host::run_frame(p);
    EXPECT_EQ(p.views[1].sprite, nullptr) << value;
    EXPECT_EQ(host::draw(p).at(0, 2), BACK) << value;
  }
  hand::icon_value = 1.0;
  host::run_frame(p);
  EXPECT_EQ(p.views[1].frame, 1u);  // named, but nothing to show
}

TEST_F(PlacementTest, ASliderWithAnAbsurdOffsetDrawsNothing) {
  // Infinity times the scale of -0.5 is still infinite, so there is no offset to use. The pixel
  // checked next is where the knob would lie with no offset at all.
  hand::slider_y = std::numeric_limits<double>::infinity();
  host::run_frame(p);
  EXPECT_EQ(p.views[2].sprite, nullptr);
  EXPECT_EQ(host::draw(p).at(4, 5), BACK);
}

TEST_F(PlacementTest, RefreshesOnlyVariablesWithATokenThroughLookupVar) {
  // The records are changed after the placement was made; the frame reads them through the gauge's
  // pointers, so the new ids take effect.
  records.icon.source_var.id = 11;
  // A lookup would have overwritten the 9.0, so its survival shows that none was made for token 0.
  records.slider.source_var_x.id = 0;
  records.slider.source_var_x.value = 9.0;  // left alone: token 0
  records.slider.source_var_y.id = 12;
  host::HostSession session;
  session.variables.set(11, 4.0);
  session.variables.set(12, -3.0);
  // Must be in place before run_frame, since lookup_var reads from the active session.
  const host::ActiveSession active(session);
  host::run_frame(p);
  EXPECT_EQ(records.icon.source_var.value, 4.0);
  EXPECT_EQ(records.slider.source_var_x.value, 9.0);
  EXPECT_EQ(records.slider.source_var_y.value, -3.0);
}

struct HitCase {
  // Matches Call::rect, the number of the click function that was reached.
  PIXPOINT at;
  int rect;  // 0: none
  std::int32_t cursor;
};

// Columns 8 to 11 lie in both boxes, and there box 1 wins because it comes first in the list: (11,
// 7) goes to 1 and (12, 3) to 2.
TEST_F(PlacementTest, APressGoesToTheFirstBoxThatHoldsItInListOrder) {
  // Box 1: columns 2 to 11, rows 3 to 7. Box 2: columns 8 to 17, rows 3 to 7.
  const HitCase cases[] = {
      {{2, 3}, 1, CURSOR_HAND},     {{11, 7}, 1, CURSOR_HAND},    {{8, 5}, 1, CURSOR_HAND},
      {{12, 3}, 2, CURSOR_UPARROW}, {{17, 7}, 2, CURSOR_UPARROW}, {{18, 5}, 0, CURSOR_NONE},
      {{1, 3}, 0, CURSOR_NONE},     {{5, 2}, 0, CURSOR_NONE},     {{5, 8}, 0, CURSOR_NONE},
      {{-5, -5}, 0, CURSOR_NONE},
  };
  for (const HitCase& c : cases) {
    hand::calls.clear();
    EXPECT_EQ(host::press(p, c.at), c.rect != 0) << c.at.x << "," << c.at.y;
    host::release(p);
    // Counted after the release, so a press and its release together make one call. A wrong count
    // stops the test before calls[0] is touched.
    ASSERT_EQ(hand::calls.size(), c.rect != 0 ? 1u : 0u);
    if (c.rect != 0) {
      EXPECT_EQ(hand::calls[0].rect, c.rect);
      EXPECT_EQ(hand::calls[0].point.x, c.at.x);
      EXPECT_EQ(hand::calls[0].point.y, c.at.y);
      EXPECT_EQ(hand::calls[0].flags, MOUSE_LEFTSINGLE);
    }
    EXPECT_EQ(host::cursor_at(gauge, c.at), c.cursor) << c.at.x << "," << c.at.y;
  }
}

TEST_F(PlacementTest, ABoxWhoseFlagsNameNoLeftPressIsPassedOver) {
  // The point lies in both boxes, but box 1 now has a repeat flag without a left press, so the
  // press goes on to box 2.
  records.mouse[1].mouse_flags = MOUSE_DOWN_REPEAT;
  EXPECT_TRUE(host::press(p, {8, 5}));
  ASSERT_EQ(hand::calls.size(), 1u);
  EXPECT_EQ(hand::calls[0].rect, 2);
  EXPECT_EQ(host::cursor_at(gauge, {8, 5}), CURSOR_HAND);  // the cursor is the box's all the same
}

// One call comes from the press and two from the frames while it is held; the frame after the
// release adds none. A repeated call carries the repeat flag and the point of the original press.
TEST_F(PlacementTest, ARepeatingBoxIsCalledAgainEachFrameWhileHeld) {
  host::press(p, {15, 5});
  host::run_frame(p);
  host::run_frame(p);
  host::release(p);
  host::run_frame(p);
  ASSERT_EQ(hand::calls.size(), 3u);
  EXPECT_EQ(hand::calls[0].flags, MOUSE_LEFTSINGLE);
  EXPECT_EQ(hand::calls[1].flags, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT);
  EXPECT_EQ(hand::calls[2].point.x, 15);

  hand::calls.clear();
  host::press(p, {3, 5});  // box 1 does not repeat
  host::run_frame(p);
  host::run_frame(p);
  EXPECT_EQ(hand::calls.size(), 1u);
}

}  // namespace
