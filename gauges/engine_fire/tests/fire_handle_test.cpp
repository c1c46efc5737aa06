// Built once per engine; ENGINE_UNDER_TEST (1 left, 2 right) picks the expected values.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "tests/gauges/gauge_harness.h"

namespace {

using harness::Event;

// The ids are written out as plain numbers, not taken from the gauge's own constants, so a wrong
// constant shows up as a mismatch. For the left engine 256 is 0x100, the background, and 4352 is
// 0x1100, the handle.
struct Expected {
  const char* name;
  std::uint32_t background_id, handle_id, handle_token, handle_event, bottle_event;
};
constexpr Expected engines[] = {
    {"zep_k_engfire1", 256, 4352, 887, 66313, 66494},
    {"zep_k_engfire2", 4864, 5120, 888, 66314, 66495},
};
// Any ENGINE_UNDER_TEST other than 1 or 2 indexes outside the array, which a constexpr initialiser
// turns into a compile error.
constexpr Expected expected = engines[ENGINE_UNDER_TEST - 1];
constexpr std::uint32_t H = expected.handle_event;
constexpr std::uint32_t B = expected.bottle_event;

// Positions in the element chain. The enum is unscoped so that its names convert to the index that
// chain() and icon() take.
enum Chain : std::size_t { BACKGROUND, HANDLE, BOTTLE };
enum Click : std::size_t { HANDLE_CLICK = 1, BOTTLE_CLICK = 2 };

// Each test starts after the module's first pre-draw, at 0 / 0.
class FireHandle : public ::testing::Test {
 protected:
  harness::Host& host = harness::connect();

  void SetUp() override {
    // This must come before any click: the module's first pre-draw zeroes both states, and a test
    // that served it later would lose what it had set up. The event log is emptied last because
    // reach() may itself send events.
    harness::serve(PANEL_SERVICE_PRE_DRAW);
    reach(0, 0);
    host.events.clear();
  }
  std::pair<FLOAT64, FLOAT64> states() {
    return {harness::icon_value(harness::icon(HANDLE)), harness::icon_value(harness::icon(BOTTLE))};
  }
  // Drives the gauge, with every event taken, to 0 / 0 and from there to the state asked for.
  void reach(int handle, int bottle) {
    // With no scripted results left, each event is answered with 0, which the steps below count
    // on.
    host.results.clear();
    // Two clicks are enough from any state with the handle at 0 or 1: 1 / 5 arms to 1 / 1, then
    // discharges to 0 / 0. The guard keeps a gauge that never gets there from looping for ever,
    // and the assertion at the end reports it.
    for (int guard = 0; guard < 4 && states() != std::pair<FLOAT64, FLOAT64>(0, 0); ++guard) {
      harness::click(states() == std::pair<FLOAT64, FLOAT64>(1, 0) ? HANDLE_CLICK : BOTTLE_CLICK);
    }
    // From 0 / 0 a pull gives a bottle state of 0 + 0 + 1 = 1.
    if (handle == 1 && bottle == 1) harness::click(HANDLE_CLICK);
    if (handle == 0 && bottle == 1) harness::click(BOTTLE_CLICK);
    if (handle == 1 && bottle == 0) {
      host.results = {-1, 0};  // only a pull whose results add to -1 leaves 1 / 0
      harness::click(HANDLE_CLICK);
    }
    ASSERT_EQ(states(), (std::pair<FLOAT64, FLOAT64>(handle, bottle)));
  }
};

TEST(FireHandleRecords, MatchTheEngine) {
  EXPECT_STREQ(harness::header().gauge_name, expected.name);
  harness::expect_well_formed_records();
  const auto chain = harness::chain();
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[BACKGROUND]->resource_id, expected.background_id);
  EXPECT_EQ(chain[BACKGROUND]->image_flags, 0x83u);
  const ELEMENT_ICON& handle = harness::icon(HANDLE);
  EXPECT_EQ(handle.header.resource_id, expected.handle_id);
  EXPECT_EQ(handle.source_var.id, expected.handle_token);
  EXPECT_EQ(handle.frame_count, 2u);
  EXPECT_EQ(handle.header.image_flags, 0x4083u);
  EXPECT_EQ(handle.header.position.x, 0);
  const ELEMENT_ICON& bottle = harness::icon(BOTTLE);
  // 4608 is 0x1200, the bottle bitmap that both engines share, so it has no field in Expected.
  EXPECT_EQ(bottle.header.resource_id, 4608u);
  EXPECT_EQ(bottle.source_var.id, 0u);
  EXPECT_EQ(bottle.header.position.x, 6);
  EXPECT_EQ(bottle.header.position.y, 50);
  EXPECT_EQ(bottle.header.image_flags, 0x4083u);

  const auto areas = harness::click_areas();
  ASSERT_EQ(areas.size(), 2u);
  // Handle first, then bottle, in the order of the click areas. The bottle's box covers x 4 to 29
  // and y 50 to 72.
  const PIXRECT boxes[] = {{1, 1, 34, 27}, {4, 50, 26, 23}};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(areas[i]->relative_box.x, boxes[i].x);
    EXPECT_EQ(areas[i]->relative_box.y, boxes[i].y);
    EXPECT_EQ(areas[i]->relative_box.width, boxes[i].width);
    EXPECT_EQ(areas[i]->relative_box.height, boxes[i].height);
    EXPECT_EQ(areas[i]->cursor, CURSOR_HAND);
    EXPECT_EQ(areas[i]->mouse_flags, 0x20000000u);
  }
}

TEST_F(FireHandle, TransitionsWhenTheHostTakesEveryEvent) {
  struct Row {
    int handle, bottle;
    Click click;
    std::vector<Event> events;
    int handle_after, bottle_after;
  };
  // Columns: state before, click, events in the order sent, state after. Every event is answered
  // with 0, so a pull ends at bottle 1 and a discharge at 0.
  const Row rows[] = {
      {0, 0, HANDLE_CLICK, {{B, 0}, {H, 1}}, 1, 1},
      {0, 1, HANDLE_CLICK, {{B, 0}, {H, 1}}, 1, 1},
      {1, 1, HANDLE_CLICK, {}, 0, 1},
      {0, 0, BOTTLE_CLICK, {}, 0, 1},
      {0, 1, BOTTLE_CLICK, {{B, 0}}, 0, 0},
      {1, 1, BOTTLE_CLICK, {{B, 0}}, 0, 0},
      {1, 0, HANDLE_CLICK, {{H, 0}, {B, 0}}, 0, 0},
      {1, 0, BOTTLE_CLICK, {}, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.handle << " / " << row.bottle << " click " << row.click);
    // Reaching the row's start state sends events and may script results, so both are cleared
    // before the click that is measured.
    reach(row.handle, row.bottle);
    host.events.clear();
    host.results.clear();
    EXPECT_EQ(harness::click(row.click), 0);
    EXPECT_EQ(host.events, row.events);
    EXPECT_EQ(states(), (std::pair<FLOAT64, FLOAT64>(row.handle_after, row.bottle_after)));
  }
}

TEST_F(FireHandle, APullWhoseResultsAddToMinusOneLeavesTheHandleAloneLit) {
  host.results = {-1, 0};
  EXPECT_EQ(harness::click(HANDLE_CLICK), 0);
  EXPECT_EQ(states(), (std::pair<FLOAT64, FLOAT64>(1, 0)));
  // 1 / 0 then handle: push back with both events.
  host.events.clear();
  EXPECT_EQ(harness::click(HANDLE_CLICK), 0);
  // Pushing back sends the handle event first, the reverse of a pull, and the comparison is
  // sensitive to that order.
  EXPECT_EQ(host.events, (std::vector<Event>{{H, 0}, {B, 0}}));
  EXPECT_EQ(states(), (std::pair<FLOAT64, FLOAT64>(0, 0)));
  // 1 / 0 again, then bottle: arms without an event.
  host.results = {0, -1};
  harness::click(HANDLE_CLICK);
  host.events.clear();
  harness::click(BOTTLE_CLICK);
  EXPECT_TRUE(host.events.empty());
  EXPECT_EQ(states(), (std::pair<FLOAT64, FLOAT64>(1, 1)));
}

TEST_F(FireHandle, ABottleStateOutsideZeroAndOneIsNotArmedAndNotZero) {
  // The bottle becomes 1 + 0 + 1 = 2.
  host.results = {1, 0};
  harness::click(HANDLE_CLICK);
  EXPECT_EQ(states(), (std::pair<FLOAT64, FLOAT64>(1, 2)));
  host.events.clear();
  harness::click(HANDLE_CLICK);  // push back: bottle is not 0, nothing is sent
  EXPECT_TRUE(host.events.empty());
  EXPECT_EQ(states(), (std::pair<FLOAT64, FLOAT64>(0, 2)));
  harness::click(BOTTLE_CLICK);  // not armed: arms, sends nothing
  EXPECT_TRUE(host.events.empty());
  EXPECT_EQ(states(), (std::pair<FLOAT64, FLOAT64>(0, 1)));
}

TEST_F(FireHandle, ADischargeStoresTheEventResult) {
  reach(1, 1);
  // Since 5 is not 0, the handle stays pulled; only a bottle state of 0 sends it home.
  host.results = {5};
  EXPECT_EQ(harness::click(BOTTLE_CLICK), 0);
  EXPECT_EQ(states(), (std::pair<FLOAT64, FLOAT64>(1, 5)));
  reach(0, 1);
  host.results = {1};
  harness::click(BOTTLE_CLICK);
  EXPECT_EQ(states(), (std::pair<FLOAT64, FLOAT64>(0, 1))) << "a result of 1 leaves it armed";
  // The bottle is still armed here, so this click discharges again. The lowest int is written as a
  // subtraction because 2147483648 does not fit an int.
  host.results = {-2147483647 - 1};
  harness::click(BOTTLE_CLICK);
  EXPECT_EQ(states(), (std::pair<FLOAT64, FLOAT64>(0, -2147483648.0))) << "signed conversion";
}

TEST_F(FireHandle, APullWrapsTheSumOfItsResults) {
  host.results = {2147483647, 1};
  harness::click(HANDLE_CLICK);
  // 2147483647 + 1 + 1 is 2147483649, which less 2^32 is -2147483647.
  EXPECT_EQ(states(), (std::pair<FLOAT64, FLOAT64>(1, -2147483647.0)));
}

TEST_F(FireHandle, FirstPreDrawClearsOnceAndLaterOnesLeaveTheStatesAlone) {
  reach(1, 1);
  harness::serve(PANEL_SERVICE_PRE_DRAW);  // not the first any more
  EXPECT_EQ(states(), (std::pair<FLOAT64, FLOAT64>(1, 1)));
  harness::serve(PANEL_SERVICE_PRE_KILL);
  harness::serve(PANEL_SERVICE_PRE_INITIALIZE);
  EXPECT_EQ(states(), (std::pair<FLOAT64, FLOAT64>(1, 1))) << "states outlive a placement";
}

TEST_F(FireHandle, TheHandleIconIgnoresItsToken) {
  host.variables[expected.handle_token] = 1;
  host.lookups.clear();
  EXPECT_EQ(harness::icon_value(harness::icon(HANDLE)), 0.0);
  // The token is looked up exactly once although its value of 1 does not change the icon. Clearing
  // the lookups first drops those made while setting up.
  EXPECT_EQ(host.lookups, (std::vector<std::uint32_t>{expected.handle_token}));
}

// The rules as a table of effects, the way a pilot's manual states them: which click, in which
// state, sends what and leaves what. The first row that matches applies.
enum class BottleIs { ANY, ZERO, NOT_ZERO, ONE, NOT_ONE };
// HOME_IF_DISCHARGED depends on the bottle state after the click, not before it.
enum class HandleBecomes { SAME, PULLED, HOME, HOME_IF_DISCHARGED };
enum class BottleBecomes { SAME, ARMED, DISCHARGE_RESULT, PULL_RESULTS_PLUS_ONE };

struct Effect {
  Click click;
  int handle;  // -1: either
  BottleIs bottle;
  std::vector<Event> sends;
  HandleBecomes handle_after;
  BottleBecomes bottle_after;
};

// For a handle of 0 or 1 the rows cover every bottle value without overlapping, so exactly one
// applies to each click.
const Effect effects[] = {
    {HANDLE_CLICK,
     0,
     BottleIs::ANY,
     {{B, 0}, {H, 1}},
     HandleBecomes::PULLED,
     BottleBecomes::PULL_RESULTS_PLUS_ONE},
    {HANDLE_CLICK, 1, BottleIs::ZERO, {{H, 0}, {B, 0}}, HandleBecomes::HOME, BottleBecomes::SAME},
    {HANDLE_CLICK, 1, BottleIs::NOT_ZERO, {}, HandleBecomes::HOME, BottleBecomes::SAME},
    {BOTTLE_CLICK,
     -1,
     BottleIs::ONE,
     {{B, 0}},
     HandleBecomes::HOME_IF_DISCHARGED,
     BottleBecomes::DISCHARGE_RESULT},
    {BOTTLE_CLICK, -1, BottleIs::NOT_ONE, {}, HandleBecomes::SAME, BottleBecomes::ARMED},
};

bool matches(BottleIs rule, std::int32_t bottle) {
  switch (rule) {
    case BottleIs::ANY:
      return true;
    case BottleIs::ZERO:
      return bottle == 0;
    case BottleIs::NOT_ZERO:
      return bottle != 0;
    case BottleIs::ONE:
      return bottle == 1;
    case BottleIs::NOT_ONE:
      return bottle != 1;
  }
  return false;
}

// A second statement of the rules, driven by the table. `sent` is never cleared, so it is compared
// with the host's whole log since the model was made.
struct Model {
  std::int32_t handle = 0, bottle = 0;
  std::vector<Event> sent;

  // `results` are what the host answers the events in turn; past its end it answers 0.
  void click(Click click, const std::deque<std::int32_t>& results) {
    const Effect* effect = nullptr;
    for (const Effect& e : effects) {
      if (e.click == click && (e.handle == -1 || e.handle == handle) && matches(e.bottle, bottle)) {
        effect = &e;
        break;
      }
    }
    ASSERT_NE(effect, nullptr) << "no rule for handle " << handle << ", bottle " << bottle;
    sent.insert(sent.end(), effect->sends.begin(), effect->sends.end());
    // Widened to 64 bits so that adding two results and 1 cannot overflow.
    const auto result = [&](std::size_t i) -> std::int64_t {
      return i < results.size() ? results[i] : 0;
    };
    switch (effect->bottle_after) {
      case BottleBecomes::SAME:
        break;
      case BottleBecomes::ARMED:
        bottle = 1;
        break;
      case BottleBecomes::DISCHARGE_RESULT:
        bottle = static_cast<std::int32_t>(result(0));
        break;
      case BottleBecomes::PULL_RESULTS_PLUS_ONE: {
        // The sum modulo 2^32, read back as signed.
        std::int64_t sum = (result(0) + result(1) + 1) % 4294967296;
        // The sum lies between -4294967295 and 4294967295, so one step of 2^32 either way brings
        // it into range: two results of -2147483648 give -4294967295, which becomes 1.
        if (sum < -2147483648LL) sum += 4294967296;
        if (sum > 2147483647) sum -= 4294967296;
        bottle = static_cast<std::int32_t>(sum);
        break;
      }
    }
    // This has to follow the bottle's update, because HOME_IF_DISCHARGED reads the new value.
    switch (effect->handle_after) {
      case HandleBecomes::SAME:
        break;
      case HandleBecomes::PULLED:
        handle = 1;
        break;
      case HandleBecomes::HOME:
        handle = 0;
        break;
      case HandleBecomes::HOME_IF_DISCHARGED:
        handle = bottle == 0 ? 0 : handle;
        break;
    }
  }
};

TEST_F(FireHandle, LongRandomSequencesFollowTheModel) {
  // Zero is repeated to make it likelier: it is the answer that sends the handle home on a
  // discharge and, given twice, arms the bottle on a pull.
  const std::int32_t notable[] = {0, 0, 0, 0, 1, -1, 2, 5, -2, 2147483647, -2147483647 - 1};
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    reach(0, 0);
    // Cleared once per seed, to match the new model's empty list; from here both lists grow
    // together.
    host.events.clear();
    Model model;
    for (int step = 0; step < 2000; ++step) {
      std::deque<std::int32_t> results;
      // From none to two results, so some events go past the end and are answered with 0. Unused
      // ones are replaced at the next step.
      const int count = static_cast<int>(random() % 3);
      for (int i = 0; i < count; ++i) {
        results.push_back(random() % 4 == 0 ? static_cast<std::int32_t>(random())
                                            : notable[random() % std::size(notable)]);
      }
      host.results = results;
      const Click click = random() % 2 == 0 ? HANDLE_CLICK : BOTTLE_CLICK;
      ASSERT_EQ(harness::click(click), 0);
      model.click(click, results);
      // Served before the comparisons, so a later pre-draw that cleared a state or sent an event
      // would fail at this very step.
      if (random() % 8 == 0) harness::serve(PANEL_SERVICE_PRE_DRAW);  // never the first
      ASSERT_EQ(host.events, model.sent) << "step " << step;
      ASSERT_EQ(states(), (std::pair<FLOAT64, FLOAT64>(model.handle, model.bottle)))
          << "step " << step;
    }
  }
}

}  // namespace

// Each test case runs in a process of its own, so these see the module as it was loaded.
TEST(FireHandleAtLoad, ShowsNothingBeforeAnyClick) {
  // Not a FireHandle fixture test: its SetUp would serve the first pre-draw and hide the state at
  // load.
  harness::connect();
  EXPECT_EQ(harness::icon_value(harness::icon(1)), 0.0);
  EXPECT_EQ(harness::icon_value(harness::icon(2)), 0.0);
}

TEST(FireHandleAtLoad, TheFirstPreDrawClearsWhatClicksBeforeItSet) {
  harness::connect();
  harness::click(1);  // 1 / 1 before the gauge was ever drawn
  harness::serve(PANEL_SERVICE_PRE_DRAW);
  EXPECT_EQ(harness::icon_value(harness::icon(1)), 0.0);
  EXPECT_EQ(harness::icon_value(harness::icon(2)), 0.0);
  // The same pull again, now followed by a second pre-draw, which must leave 1 / 1 standing.
  harness::click(1);
  harness::serve(PANEL_SERVICE_PRE_DRAW);
  EXPECT_EQ(harness::icon_value(harness::icon(1)), 1.0);
  EXPECT_EQ(harness::icon_value(harness::icon(2)), 1.0);
}
