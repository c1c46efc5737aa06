// A running window laid out by hand on the hand-built gauge (20 x 10): where each edit leaves a
// placement, the lives that begin and end, undo, and the file written.
#include "host/core/layout_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "host/core/error.h"
#include "host/core/panel_run.h"
#include "tests/host/hand_panel.h"

namespace {

// The fixture opens the first window of PANEL, begins its run and puts a LayoutEdit over both the
// run and the text. The tests edit through LayoutEdit and then look at each side: the run's
// placements and drawn pixels, and the file text from written(). Lives are counted from the
// service codes the hand-built gauge records, 4 when one begins and 12 when one ends. The second
// window and the comments in PANEL are there to show what an edit leaves alone.
const std::string PANEL =
    "// a panel\n[Window00]\nsize_mm=100,50\ngauge00=hand_gauge!hand_gauge, 10, 20  // left\n"
    "[Window01]\nsize_mm=5,5\n";

struct LayoutEditTest : hand::HandPanel {
  // Declared before edit, so it is destroyed after it; the edit works on this run.
  std::optional<host::PanelRun> run;
  std::optional<host::LayoutEdit> edit;

  void SetUp() override {
    HandPanel::SetUp();
    // SetUp also runs again in mid-test. The old edit has to go before emplace destroys the run it
    // works on.
    edit.reset();
    run.emplace(loader, host::PanelSource{.path = "dir/p.cfg"}, window(PANEL));
    run->begin();
    edit.emplace(*run, PANEL, "dir/p.cfg");
  }
  // "x,y wxh" of placement i as its gauge line has it, "-" for no width or height.
  std::string place(std::size_t i) const {
    const host::PanelGauge& g = run->window().gauges.at(i);
    const auto n = [](std::optional<int> v) { return v ? std::to_string(*v) : "-"; };
    return std::to_string(g.x) + "," + std::to_string(g.y) + " " + n(g.width) + "x" + n(g.height);
  }
  long lives(std::int32_t code) const {
    return std::count(hand::services.begin(), hand::services.end(), code);
  }
};

TEST_F(LayoutEditTest, MovesAndSizesAPlacementWithinTheWindowAndTheGaugeLines) {
  using host::Aspect;
  // The gauge is 20 x 10 in a window of 100 x 50. From a width of 31 the height is 15.5, rounded
  // to 16, and the 99 is ignored. One pixel must stay in view, so x runs from 1 - 20 = -19 to 99
  // and y from 1 - 10 = -9 to 49. In the last case a width of 4 at x -15 would end left of the
  // window, so x is pulled to 1 - 4 = -3.
  const struct {
    const char* what;
    std::function<void(host::LayoutEdit&)> edit;
    const char* place;
  } cases[] = {
      {"moved", [](auto& e) { e.move(0, 3, -4); }, "3,-4 -x-"},
      {"sized freely", [](auto& e) { e.resize(0, 30, 7, Aspect::free); }, "10,20 30x7"},
      {"sized from the width", [](auto& e) { e.resize(0, 31, 99, Aspect::from_width); },
       "10,20 31x16"},
      {"sized from the height", [](auto& e) { e.resize(0, 99, 5, Aspect::from_height); },
       "10,20 10x5"},
      {"its own size again",
       [](auto& e) {
         e.resize(0, 30, 7, Aspect::free);
         e.own_size(0);
       },
       "10,20 -x-"},
      {"kept a pixel on the window, right and below", [](auto& e) { e.move(0, 500, 70); },
       "99,49 -x-"},
      {"kept a pixel on the window, left and above", [](auto& e) { e.move(0, -500, -70); },
       "-19,-9 -x-"},
      {"a size no line holds", [](auto& e) { e.resize(0, 0, 99999, Aspect::free); },
       "10,20 1x16384"},
      {"shrunk where only its corner showed",
       [](auto& e) {
         e.move(0, -15, -5);
         e.resize(0, 4, 2, Aspect::free);
       },
       "-3,-1 4x2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the panel as opened, not from the edit before it.
    SetUp();
    c.edit(*edit);
    EXPECT_EQ(place(0), c.place);
    // What the run draws and what the file says are one.
    const std::vector<host::PanelWindow> read = host::parse_panel_file(edit->written().file, "p");
    const host::PanelGauge& line = read.front().gauges.front();
    const host::PanelGauge& drawn = run->window().gauges.front();
    // Width and height are optionals, so a size missing on one side and present on the other fails
    // too.
    EXPECT_EQ(std::tie(line.x, line.y, line.width, line.height),
              std::tie(drawn.x, drawn.y, drawn.width, drawn.height));
  }
}

TEST_F(LayoutEditTest, AnAddedPlacementBeginsALifeOnTopAndARemovedOneEndsIt) {
  EXPECT_EQ(edit->add("hand_gauge", "hand_gauge", 50, 30), 1u);
  EXPECT_EQ(lives(4), 2);  // pre-initialize: the panel's placement's, the new one's
  EXPECT_EQ(hand::inits, 1);
  EXPECT_EQ(opened.size(), 1u);  // the module loaded for the panel serves it too
  run->frame();
  // The added gauge's top left corner, which its icon and slider leave to the background.
  EXPECT_EQ(run->draw().at(50, 30), hand::BACK);
  EXPECT_EQ(run->at({55, 35})->first, 1u);

  // The added placement moves down to index 0, so its line is written as gauge00. The comment "//
  // left" goes with the removed line.
  edit->remove(0);
  EXPECT_EQ(lives(12), 1);  // pre-kill
  run->frame();
  EXPECT_EQ(run->draw().at(10, 20), host::NOTHING);
  EXPECT_EQ(run->draw().at(50, 30), hand::BACK);
  EXPECT_EQ(edit->written().file,
            "// a panel\n[Window00]\nsize_mm=100,50\ngauge00=hand_gauge!hand_gauge, 50, 30\n"
            "[Window01]\nsize_mm=5,5\n");
  run->close();
  EXPECT_EQ(lives(12), 2);
  EXPECT_EQ(hand::deinits, 1);
}

TEST_F(LayoutEditTest, UndoesStepByStepBackToTheFileAsOpened) {
  // files[0] is the text as opened and files[n] the text after step n, which the undo loop walks
  // backwards.
  std::vector<std::string> files{edit->written().file};
  const auto done = [&] { files.push_back(edit->written().file); };
  edit->move(0, 11, 20);
  edit->move(0, 12, 21, true);  // one drag: one step
  edit->move(0, 13, 22, true);
  done();
  edit->move(0, 13, 22);  // no change: no step
  // The height passed is ignored: 40 wide gives 20 high.
  edit->resize(0, 40, 0, host::Aspect::from_width);
  done();
  edit->add("hand_gauge", "hand_gauge", 0, 0);
  done();
  edit->remove(0);
  done();
  EXPECT_EQ(edit->steps(), 4u);
  EXPECT_EQ(files.back(),
            "// a panel\n[Window00]\nsize_mm=100,50\ngauge00=hand_gauge!hand_gauge, 0, 0\n"
            "[Window01]\nsize_mm=5,5\n");

  const long begun = lives(4);
  // The decrement is in the condition, so step takes 3, 2, 1 and 0: four undos, each compared with
  // the text before the step it takes back.
  for (std::size_t step = files.size() - 1; step-- > 0;) {
    ASSERT_TRUE(edit->undo());
    EXPECT_EQ(edit->written().file, files[step]) << "undone to step " << step;
  }
  EXPECT_FALSE(edit->undo());
  // The removed placement came back with a new life, the added one's ended; the line's comment
  // came back with it.
  EXPECT_EQ(lives(4), begun + 1);
  // One end is from remove, the other from undoing add.
  EXPECT_EQ(lives(12), 2);
  EXPECT_EQ(files.front(), PANEL);
  EXPECT_EQ(place(0), "10,20 -x-");
  run->frame();
  EXPECT_EQ(run->draw().at(10, 20), hand::BACK);
}

TEST_F(LayoutEditTest, RefusesWhatCannotBePlacedAndKeepsNoStepForIt) {
  // The window has one placement, so index 1 is already past the end.
  EXPECT_THROW(edit->move(1, 0, 0), host::HostError);
  EXPECT_THROW(edit->remove(7), host::HostError);
  try {
    edit->add("missing", "missing", 0, 0);
    ADD_FAILURE() << "added";
  } catch (const host::HostError& e) {
    // The text is what the fixture's loader throws, passed through unchanged; the path shows that
    // the module was looked for beside the panel file.
    EXPECT_EQ(std::string(e.what()), "dir/missing.gau: no such file");
  }
  EXPECT_EQ(edit->steps(), 0u);
  EXPECT_EQ(run->placements().size(), 1u);
  while (run->placements().size() < host::MAX_WINDOW_GAUGES) {
    edit->add("hand_gauge", "hand_gauge", 0, 0);
  }
  try {
    edit->add("hand_gauge", "hand_gauge", 0, 0);
    ADD_FAILURE() << "added";
  } catch (const host::HostError& e) {
    EXPECT_EQ(std::string(e.what()), "[Window00] holds 256 gauges, the most a window holds");
  }
}

}  // namespace
