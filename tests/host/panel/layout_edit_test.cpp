// A running window laid out by hand on the hand-built gauge (20 x 10): where each edit leaves a
// placement, the lives that begin and end, undo, and the file written.
#include "host/panel/layout_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "host/basics/error.h"
#include "host/panel/gauge_lines.h"
#include "host/panel/panel_run.h"
#include "tests/host/fixtures/hand_panel.h"

namespace {

// The comments and the second window are there to show that writing the file back keeps what the
// edits do not touch.
const std::string PANEL =
    "// a panel\n[Window00]\nsize_mm=100,50\ngauge00=hand_gauge!hand_gauge, 10, 20  // left\n"
    "[Window01]\nsize_mm=5,5\n";

// edit works on *run, and run uses the loader of the base fixture, so they are built in that order
// and edit must be let go first.
struct LayoutEditTest : hand::HandPanel {
  std::optional<host::PanelRun> run;
  std::optional<host::LayoutEdit> edit;

  void SetUp() override {
    HandPanel::SetUp();
    // The table-driven tests call SetUp() again for each case. The old edit goes before emplace
    // destroys the run it works on.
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
  // Counts one service code over all placements together; code 4 marks a life begun and 12 a life
  // ended.
  long lives(std::int32_t code) const {
    return std::count(hand::services.begin(), hand::services.end(), code);
  }
};

TEST_F(LayoutEditTest, MovesAndSizesAPlacementWithinTheWindowAndTheGaugeLines) {
  using host::Aspect;
  // With a gauge of 20 x 10, a width of 31 gives 15.5, rounded to 16, and a height of 5 gives 10;
  // the other number passed is ignored. One pixel must stay on the 100 x 50 window, so x ends
  // between 1 - 20 = -19 and 99. The last case shows that shrinking applies this again: at 4 x 2
  // the limits are -3 and -1.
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
    // Starts each case from the panel as opened, so no edit builds on the one before.
    SetUp();
    c.edit(*edit);
    EXPECT_EQ(place(0), c.place);
    // What the run draws and what the file says are one.
    const std::vector<host::PanelWindow> read = host::parse_panel_file(edit->written().file, "p");
    const host::PanelGauge& line = read.front().gauges.front();
    const host::PanelGauge& drawn = run->window().gauges.front();
    EXPECT_EQ(std::tie(line.x, line.y, line.width, line.height),
              std::tie(drawn.x, drawn.y, drawn.width, drawn.height));
  }
}

TEST_F(LayoutEditTest, AnAddedPlacementBeginsALifeOnTopAndARemovedOneEndsIt) {
  // The returned index is that of the new placement, which goes last in the list and so on top.
  EXPECT_EQ(edit->add("hand_gauge", "hand_gauge", 50, 30), 1u);
  EXPECT_EQ(lives(4), 2);  // pre-initialize: the panel's placement's, the new one's
  EXPECT_EQ(hand::inits, 1);
  EXPECT_EQ(opened.size(), 1u);  // the module loaded for the panel serves it too
  run->frame();
  EXPECT_EQ(run->draw().at(50, 30), hand::BACK);
  // The point (55, 35) lies in the new placement, which covers columns 50 to 69 and rows 30 to 39.
  EXPECT_EQ(run->at({55, 35})->first, 1u);

  // The added placement moves down to index 0, and its line is written as gauge00. The removed
  // line's comment goes with it.
  edit->remove(0);
  EXPECT_EQ(lives(12), 1);  // pre-kill
  run->frame();
  EXPECT_EQ(run->draw().at(10, 20), host::NOTHING);
  EXPECT_EQ(run->draw().at(50, 30), hand::BACK);
  EXPECT_EQ(edit->written().file,
            "// a panel\n[Window00]\nsize_mm=100,50\ngauge00=hand_gauge!hand_gauge, 50, 30\n"
            "[Window01]\nsize_mm=5,5\n");
  run->close();
  // Closing ends the life still running, and the module's deinit is called once for both
  // placements.
  EXPECT_EQ(lives(12), 2);
  EXPECT_EQ(hand::deinits, 1);
}

TEST_F(LayoutEditTest, UndoesStepByStepBackToTheFileAsOpened) {
  std::vector<std::string> files{edit->written().file};
  const auto done = [&] { files.push_back(edit->written().file); };
  edit->move(0, 11, 20);
  // The last argument joins this move to the step before it, so undo goes back to 10, 20 in one
  // go.
  edit->move(0, 12, 21, true);  // one drag: one step
  edit->move(0, 13, 22, true);
  done();
  edit->move(0, 13, 22);  // no change: no step
  // The height of 0 is ignored, as the width decides: 40 gives 40 x 20.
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
  // files holds the text as opened and one text per step, five in all. The loop starts at the last
  // but one, index 3, and ends at 0.
  for (std::size_t step = files.size() - 1; step-- > 0;) {
    ASSERT_TRUE(edit->undo());
    EXPECT_EQ(edit->written().file, files[step]) << "undone to step " << step;
  }
  EXPECT_FALSE(edit->undo());
  // The removed placement came back with a new life, the added one's ended; the line's comment
  // came back with it.
  EXPECT_EQ(lives(4), begun + 1);
  // One life ended when the original was removed, the other when the adding was undone.
  EXPECT_EQ(lives(12), 2);
  EXPECT_EQ(files.front(), PANEL);
  EXPECT_EQ(place(0), "10,20 -x-");
  run->frame();
  EXPECT_EQ(run->draw().at(10, 20), hand::BACK);
}

TEST_F(LayoutEditTest, RefusesWhatCannotBePlacedAndKeepsNoStepForIt) {
  // There is one placement, so index 1 is already out of range.
  EXPECT_THROW(edit->move(1, 0, 0), host::HostError);
  EXPECT_THROW(edit->remove(7), host::HostError);
  try {
    edit->add("missing", "missing", 0, 0);
    // Reached only if add did not throw; without it a missing error would pass unnoticed.
    ADD_FAILURE() << "added";
  } catch (const host::HostError& e) {
    EXPECT_EQ(std::string(e.what()), "dir/missing.gau: no such file");
  }
  // A failed add leaves neither a step to undo nor a half-made placement.
  EXPECT_EQ(edit->steps(), 0u);
  EXPECT_EQ(run->placements().size(), 1u);
  // Fills the window to exactly MAX_WINDOW_GAUGES, so the next add is the first one over the
  // limit.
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

// Four placements of the hand-built gauge (20 x 10) on a window 100 x 50, for edits of several.
const std::string FOUR =
    "[Window00]\nsize_mm=100,50\n"
    "gauge00=hand_gauge!hand_gauge, 10, 5\n"
    "gauge01=hand_gauge!hand_gauge, 40, 20, 30, 14\n"
    "gauge02=hand_gauge!hand_gauge, 70, 30, 10, 6\n"
    "gauge03=hand_gauge!hand_gauge, 0, 40\n";

struct SeveralTest : LayoutEditTest {
  void SetUp() override {
    // Calls the base of the base on purpose: LayoutEditTest::SetUp would open PANEL, and this
    // fixture needs FOUR.
    HandPanel::SetUp();
    edit.reset();
    run.emplace(loader, host::PanelSource{.path = "dir/p.cfg"}, window(FOUR));
    run->begin();
    edit.emplace(*run, FOUR, "dir/p.cfg");
  }
  // The places of all placements in list order, so a case also notices when one that was not
  // chosen moves.
  std::string places() const {
    std::string all;
    for (std::size_t i = 0; i < run->placements().size(); ++i) all += (i ? " | " : "") + place(i);
    return all;
  }
};

TEST_F(SeveralTest, EditsTheChosenTogetherTheFirstLeading) {
  using host::Align;
  // The first index leads and the others follow it: aligning {1, 0, 2} right takes the edge 40 +
  // 30 = 70 of placement 1, so 0 goes to 70 - 20 = 50 and 2 to 70 - 10 = 60. Centred across, the
  // middle is 55, which gives 45 and 50.
  const struct {
    const char* what;
    std::function<void(host::LayoutEdit&)> edit;
    const char* places;
  } cases[] = {
      {"moved together",
       [](auto& e) {
         e.move_by({0, 2}, 5, -3);
       },
       "15,2 -x- | 40,20 30x14 | 75,27 10x6 | 0,40 -x-"},
      {"moved together, the move shortened where one would leave the window",
       [](auto& e) {
         // One shortened move serves both, so their distance is kept. Placement 3 at (0, 40) may
         // go 19 left and 9 down, which turns -50, 30 into -19, 9 for placement 0 too.
         e.move_by({0, 3}, -50, 30);
       },
       "-9,14 -x- | 40,20 30x14 | 70,30 10x6 | -19,49 -x-"},
      {"a drag's moves from where it began",
       [](auto& e) {
         e.move_by({1, 2}, 1, 1);
         // The second move counts from the start of the drag, not from the first: placement 1 ends
         // at 40 + 4 = 44, not 45.
         e.move_by({1, 2}, 4, 2, true);
       },
       "10,5 -x- | 44,22 30x14 | 74,32 10x6 | 0,40 -x-"},
      {"aligned left",
       [](auto& e) {
         e.align({1, 0, 2}, Align::left);
       },
       "40,5 -x- | 40,20 30x14 | 40,30 10x6 | 0,40 -x-"},
      {"aligned right",
       [](auto& e) {
         e.align({1, 0, 2}, Align::right);
       },
       "50,5 -x- | 40,20 30x14 | 60,30 10x6 | 0,40 -x-"},
      {"aligned top",
       [](auto& e) {
         e.align({2, 0}, Align::top);
       },
       "10,30 -x- | 40,20 30x14 | 70,30 10x6 | 0,40 -x-"},
      {"aligned bottom",
       [](auto& e) {
         e.align({1, 3}, Align::bottom);
       },
       "10,5 -x- | 40,20 30x14 | 70,30 10x6 | 0,24 -x-"},
      {"centred across",
       [](auto& e) {
         e.align({1, 0, 2}, Align::centre_across);
       },
       "45,5 -x- | 40,20 30x14 | 50,30 10x6 | 0,40 -x-"},
      {"centred down",
       [](auto& e) {
         e.align({1, 0, 2}, Align::centre_down);
       },
       "10,22 -x- | 40,20 30x14 | 70,24 10x6 | 0,40 -x-"},
      // Across: 0..20, 10..30, 40..70, 70..80 hold 20 + 20 + 30 + 10 of 80: three gaps of 0.
      {"spaced evenly across",
       [](auto& e) {
         // The order comes from where the placements lie, not from the list given: 3 stays at 0, 0
         // follows at 20, then 1 at 40 and 2 at 70.
         e.distribute({2, 1, 0, 3}, true);
       },
       "20,5 -x- | 40,20 30x14 | 70,30 10x6 | 0,40 -x-"},
      // Down: 5..15, 20..34, 40..50 leave 45 - 34 = 11 between: 5.5 and 5.5, rounded.
      {"spaced evenly down",
       [](auto& e) {
         // The outer two stay put, and the middle one goes to 15 + 5.5 = 20.5, rounded to 21.
         e.distribute({0, 1, 3}, false);
       },
       "10,5 -x- | 40,21 30x14 | 70,30 10x6 | 0,40 -x-"},
      {"sized to match the first",
       [](auto& e) {
         e.match_size({1, 0, 3});
       },
       "10,5 30x14 | 40,20 30x14 | 70,30 10x6 | 0,40 30x14"},
      {"sized by the keys",
       [](auto& e) {
         // Placement 0 has no size of its own in its line, so the change starts from the gauge's
         // 20 x 10: 25 wide, and the height stops at 1 instead of going to -10.
         e.resize_by({0, 2}, 5, -20);
       },
       "10,5 25x1 | 40,20 30x14 | 70,30 15x1 | 0,40 -x-"},
      {"removed together",
       [](auto& e) {
         // Both indices refer to the list as it was before the removal; if taking out one shifted
         // the other, the wrong placement would go.
         e.remove({3, 1});
       },
       "10,5 -x- | 70,30 10x6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.edit(*edit);
    EXPECT_EQ(places(), c.places);
    // However many placements an edit touches, it makes one step, and the drag's two moves share
    // one as well.
    EXPECT_EQ(edit->steps(), 1u);
  }
  SetUp();
  // Two placements have nothing between them to space out; the cases above use three and four.
  EXPECT_THROW(edit->distribute({0, 1}, true), host::HostError);
  EXPECT_THROW(edit->align({0, 9}, Align::left), host::HostError);
  EXPECT_EQ(edit->steps(), 0u);
}

TEST_F(SeveralTest, RedoesWhatWasUndoneUntilANewEdit) {
  std::vector<std::string> files{edit->written().file};
  edit->move_by({0, 1}, 3, 3);
  files.push_back(edit->written().file);
  edit->remove({2});
  files.push_back(edit->written().file);
  edit->paste({host::read_gauge_line("gauge09=hand_gauge!hand_gauge, 1, 1")});
  files.push_back(edit->written().file);
  const long begun = lives(4);
  // Runs from the last step but one down to the text as opened, undoing the paste first, then the
  // removal, then the move.
  for (std::size_t step = files.size() - 1; step-- > 0;) {
    ASSERT_TRUE(edit->undo());
    EXPECT_EQ(edit->written().file, files[step]);
  }
  EXPECT_EQ(edit->redos(), 3u);
  for (std::size_t step = 1; step < files.size(); ++step) {
    ASSERT_TRUE(edit->redo());
    EXPECT_EQ(edit->written().file, files[step]) << "redone to step " << step;
  }
  EXPECT_FALSE(edit->redo());
  // The removed one came back and went again, the pasted one went and came back: each return a
  // life of its own.
  EXPECT_EQ(lives(4), begun + 2);
  // Takes back the paste, so there is one step to redo when the new edit comes and throws it away.
  edit->undo();
  edit->move_by({0}, 1, 0);
  EXPECT_EQ(edit->redos(), 0u);
  EXPECT_FALSE(edit->redo());
}

TEST_F(SeveralTest, AContinuingEditJoinsOnlyAStepThatWasKept) {
  edit->move({0}, 20, 20);
  // Since this makes no step, the next move has none of its own drag to join. Joining the step on
  // top would merge it with the move of placement 0, so it has to begin a new one.
  edit->move_by({1}, 0, 0);  // a drag's first move, which changes nothing
  edit->move_by({1}, 2, 0, true);
  edit->move_by({1}, 4, 0, true);
  EXPECT_EQ(edit->steps(), 2u);
  // Takes back the whole drag of placement 1 and leaves placement 0 at 20, 20.
  edit->undo();
  EXPECT_EQ(places(), "20,20 -x- | 40,20 30x14 | 70,30 10x6 | 0,40 -x-");
}

TEST_F(SeveralTest, APasteLiesOffThePlacementItWasCopiedFrom) {
  const std::vector<host::PanelGauge> lines{
      host::read_gauge_line("gauge00=hand_gauge!hand_gauge, 10, 5"),
      host::read_gauge_line("gauge07=hand_gauge!hand_gauge, 40, 20, 30, 14  // copied")};
  EXPECT_EQ(edit->paste(lines), (host::Chosen{4, 5}));
  // The same lines again land 20 off instead of 10, because the spots 10 off are taken by the
  // first paste: 10, 5 goes to 20, 15 and then to 30, 25.
  EXPECT_EQ(edit->paste(lines), (host::Chosen{6, 7}));
  EXPECT_EQ(place(4) + " | " + place(5) + " | " + place(6) + " | " + place(7),
            "20,15 -x- | 50,30 30x14 | 30,25 -x- | 60,40 30x14");
  EXPECT_EQ(edit->steps(), 2u);
  // Four lives from the panel and two from each paste.
  EXPECT_EQ(lives(4), 8);
  // The lines alone would just fit an empty window, but eight placements are already there. The
  // paste is refused as a whole, so none of the 256 is added.
  std::vector<host::PanelGauge> many(host::MAX_WINDOW_GAUGES, lines.front());
  EXPECT_THROW(edit->paste(many), host::HostError);
  EXPECT_EQ(run->placements().size(), 8u);
}

TEST_F(SeveralTest, TypedLinesKeepTheLivesOfThePlacementsTheyKeep) {
  const auto lines = [](const std::string& text) {
    std::vector<host::PanelGauge> read;
    // The gauge is read without a check, so the text given to this helper must hold no gauge line
    // that fails to parse.
    for (const host::ReadGaugeLine& l : host::read_gauge_lines(text)) read.push_back(*l.gauge);
    return read;
  };
  const long begun = lives(4);
  // The second line's numbers typed anew, the third gone, a new one last.
  edit->take_lines(
      lines("gauge00=hand_gauge!hand_gauge, 10, 5\n"
            "gauge01=hand_gauge!hand_gauge, 41, 20, 30, 14\n"
            "gauge02=hand_gauge!hand_gauge, 0, 40\n"
            "gauge03=hand_gauge!hand_gauge, 1, 2, 3, 4, params\n"));
  EXPECT_EQ(places(), "10,5 -x- | 41,20 30x14 | 0,40 -x- | 1,2 3x4");
  // One new life, for the last line. Placement 1 keeps its life although its x changed to 41, and
  // the one at 0, 40 keeps its own although it moved up from gauge03 to gauge02.
  EXPECT_EQ(lives(4), begun + 1);
  // The placement at 70, 30 has no line any more, so its life ends.
  EXPECT_EQ(lives(12), 1);
  EXPECT_EQ(edit->steps(), 1u);
  // No lines at all empties the window. The true joins this to the typing before it, so the single
  // undo below brings back the four placements as opened.
  edit->take_lines(lines(""), true);
  EXPECT_EQ(run->placements().size(), 0u);
  EXPECT_EQ(edit->steps(), 1u);
  edit->undo();
  EXPECT_EQ(places(), "10,5 -x- | 40,20 30x14 | 70,30 10x6 | 0,40 -x-");
}

}  // namespace
