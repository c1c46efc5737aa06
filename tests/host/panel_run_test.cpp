// A panel window's run on records built by hand: what it opens it closes, whatever fails, and a
// gauge whose life has ended is called no more.
#include "host/core/panel_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "host/core/compositor.h"
#include "host/core/error.h"
#include "host/core/host_session.h"
#include "tests/host/fixtures/fixture_art.h"
#include "tests/host/hand_panel.h"

namespace {

using hand::deinits;
using hand::inits;
using PanelRunTest = hand::HandPanel;

TEST_F(PanelRunTest, WhatOpenedBeforeAFailureIsClosed) {
  struct Case {
    const char* text;
    const char* error;
  };
  const host::PanelSource source{.path = "dir/p.cfg"};
  for (const Case& c : {
           Case{"[Window00]\nsize_mm=40,20\ngauge00=hand_gauge!hand_gauge, 0, 0\n"
                "gauge01=missing!missing, 0, 0\n",
                "dir/p.cfg:4: dir/missing.gau: no such file"},
           Case{"[Window00]\nsize_mm=40,20\ngauge00=hand_gauge!hand_gauge, 0, 0\n"
                "gauge01=hand_gauge!hand_gauge, 900, 0\n",
                "dir/p.cfg:4: hand_gauge!hand_gauge at (900, 0), 20 x 10, lies wholly outside "
                "[Window00] (40 x 20); move it onto the window"},
       }) {
    // Set back for each case, since the checks after the catch count one construction alone.
    inits = deinits = 0;
    try {
      host::PanelRun run(loader, source, window(c.text));
      ADD_FAILURE() << c.text << " opened";
    } catch (const host::HostError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
    // One init shows that the good gauge had opened before the failure; without it the deinit
    // count would prove nothing about closing.
    EXPECT_EQ(inits, 1) << c.text;
    EXPECT_EQ(deinits, 1) << c.text;
  }
}

TEST_F(PanelRunTest, OneModuleServesEveryPlacementAndClosesOnce) {
  {
    host::PanelRun run(loader, {.path = "dir/p.cfg"},
                       window("[Window00]\nsize_mm=40,20\ngauge00=hand_gauge!hand_gauge, 0, 0\n"
                              "gauge01=hand_gauge!hand_gauge, 20, 10\n"));
    // Both lines name hand_gauge, so the second finds the module open and the loader is asked for
    // one file.
    EXPECT_EQ(opened, std::vector<std::string>{"dir/hand_gauge.gau"});
    run.begin();
    run.frame();
    const host::Image& picture = run.draw();
    EXPECT_EQ(picture.at(0, 0), hand::BACK);
    EXPECT_EQ(picture.at(39, 19), hand::BACK);  // the second placement's last pixel
    // The 20 x 10 gauges at (0, 0) and (20, 10) leave the top right quarter of the window
    // untouched.
    EXPECT_EQ(picture.at(39, 0), host::NOTHING);
    run.close();
    run.close();
  }
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(deinits, 1);
}

// Placements that show the same share one picture; those that do not each show their own.
TEST_F(PanelRunTest, EachPlacementShowsItsOwnFrameWhenTheirsDiffer) {
  static int asked = 0;
  // A lambda without captures can still reach a static, and each call moves the count on: three
  // placements asked in turn from 0 get 0, 1, 0.
  records.icon.value_callback = [](ELEMENT_HEADER*) -> FLOAT64 { return asked++ % 2; };
  host::PanelRun run(loader, {.path = "dir/p.cfg"},
                     window("[Window00]\nsize_mm=60,10\ngauge00=hand_gauge!hand_gauge, 0, 0\n"
                            "gauge01=hand_gauge!hand_gauge, 20, 0\n"
                            "gauge02=hand_gauge!hand_gauge, 40, 0\n"));
  run.begin();
  asked = 0;
  run.frame();  // the icons show frames 0, 1 (no bitmap: nothing) and 0
  const host::Image& picture = run.draw();
  EXPECT_EQ(picture.at(0, 3), hand::FRAME0);
  EXPECT_EQ(picture.at(20, 3), hand::BACK);
  EXPECT_EQ(picture.at(40, 3), hand::FRAME0);
  asked = 1;
  run.frame();  // now 1, 0, 1
  // picture is a reference to the canvas the run keeps, so this draw changes what the checks below
  // read through it.
  run.draw();
  EXPECT_EQ(picture.at(0, 3), hand::BACK);
  EXPECT_EQ(picture.at(20, 3), hand::FRAME0);
  EXPECT_EQ(picture.at(40, 3), hand::BACK);
}

// The whole canvas drawn afresh from each placement's picture as it is now.
host::Image drawn_whole(const host::PanelRun& run) {
  host::Image canvas(run.width(), run.height());
  // The placements are drawn in index order, the later over the earlier, each at the place its
  // window line gives and the size the run settled for it.
  for (std::size_t i = 0; i < run.placements().size(); ++i) {
    const host::PanelGauge& g = run.window().gauges[i];
    const host::Size size = run.placed(i);
    host::draw_scaled(canvas, host::draw(run.placements()[i]), g.x, g.y, size.width, size.height);
  }
  return canvas;
}

// A draw redraws only the places of the placements whose picture or place changed, and says
// where; the canvas is then as drawn whole.
TEST_F(PanelRunTest, OnlyWhatChangedIsDrawnAgainAndTheCanvasIsAsIfDrawnWhole) {
  static int frames[3] = {};
  static int asked = 0;
  // The remainder makes the answer depend on the turn: reset to 0 before a frame, the count gives
  // placement i the value frames[i].
  records.icon.value_callback = [](ELEMENT_HEADER*) -> FLOAT64 { return frames[asked++ % 3]; };
  host::PanelRun run(loader, {.path = "dir/p.cfg"},
                     window("[Window00]\nsize_mm=60,20\ngauge00=hand_gauge!hand_gauge, 0, 0\n"
                            "gauge01=hand_gauge!hand_gauge, 20, 0\n"
                            "gauge02=hand_gauge!hand_gauge, 40, 0\n"));
  run.begin();
  struct Step {
    std::array<int, 3> frames;
    bool move_middle;  // to (25, 10)
    host::ImageRect changed;
    const char* what;
  };
  // The steps share one run and build on each other: step four changes placement 0 from frame 0 to
  // 1 while placement 1 stays as step three left it.
  for (const Step& step : {
           Step{{0, 0, 0}, false, {0, 0, 60, 20}, "the first draw: all of it"},
           Step{{0, 0, 0}, false, {}, "nothing changed"},
           Step{{0, 1, 0}, false, {20, 0, 20, 10}, "the middle one"},
           // The last showed the first's picture, which now changes under it.
           Step{{1, 1, 0}, false, {0, 0, 20, 10}, "the first one"},
           Step{{1, 1, 0}, true, {20, 0, 25, 20}, "the middle one moved"},
       }) {
    // Old place (20, 0) and new place (25, 10), each 20 x 10, join to x 20 to 45 and y 0 to 20,
    // the rectangle the last step expects.
    if (step.move_middle) run.set_place(1, 25, 10, {}, {});
    std::copy(step.frames.begin(), step.frames.end(), frames);
    asked = 0;
    run.frame();
    const host::Image& picture = run.draw();
    EXPECT_EQ(run.changed(), step.changed) << step.what;
    // Compared in full, since pixels left stale outside the reported rectangle would pass the
    // check above.
    EXPECT_EQ(picture.pixels, drawn_whole(run).pixels) << step.what;
  }
}

TEST_F(PanelRunTest, APlacementWhoseLifeEndedTakesNoPress) {
  host::PanelRun run(loader, "hand_gauge.gau");
  run.begin();
  const auto hit = run.at({3, 4});
  ASSERT_TRUE(hit);
  EXPECT_TRUE(run.press(hit->first, hit->second));
  run.release();
  ASSERT_EQ(hand::calls.size(), 1u);
  run.end();
  // After end the earlier hit is of no use: the press answers false and the gauge is not called,
  // so the count stays at 1.
  EXPECT_FALSE(run.press(hit->first, hit->second));
  run.release();
  EXPECT_EQ(hand::calls.size(), 1u);
}

TEST_F(PanelRunTest, APlacementInsertedBeginsItsLifeWithThePanelsAndARemovedOneEndsIt) {
  host::PanelRun run(loader, {.path = "dir/p.cfg"},
                     window("[Window00]\nsize_mm=40,20\ngauge00=hand_gauge!hand_gauge, 0, 0\n"));
  host::PanelGauge line = run.window().gauges.front();
  line.x = 20;
  // Placing at 0 pushes the panel's gauge up to index 1, and no service is called until begin,
  // which then calls one for each.
  run.insert(0, line);  // drawn first, under the other
  EXPECT_TRUE(hand::services.empty());
  run.begin();
  EXPECT_EQ(hand::services, (std::vector<std::int32_t>{4, 4}));
  line.y = 10;
  run.insert(2, line);
  EXPECT_EQ(hand::services.size(), 3u);
  EXPECT_EQ(run.window().gauges[0].x, 20);
  EXPECT_EQ(run.window().gauges[2].y, 10);
  // Index 1 is now the gauge at (0, 0), so that corner is empty in the next picture.
  run.remove(1);
  EXPECT_EQ(hand::services.back(), 12);
  run.frame();
  EXPECT_EQ(run.draw().at(0, 0), host::NOTHING);
  EXPECT_EQ(run.draw().at(39, 19), hand::BACK);
  EXPECT_THROW(run.insert(3, line), host::HostError);
  EXPECT_THROW(run.remove(2), host::HostError);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(PanelRunTest, TheBackgroundIsReadBesideThePanelAndSizesAWindowWithoutSizeMm) {
  const host::Pixel navy = host::rgb(0, 0, 0x40);
  std::vector<std::string> asked;
  const host::PanelSource source{
      .path = "dir/p.cfg", .read_background = [&](const std::string& path) {
        asked.push_back(path);
        return host_fixture::bmp_file(
            host_fixture::encode_dib(host::Image(30, 12, navy), 24, false));
      }};
  host::PanelRun run(
      loader, source,
      window("[Window00]\nfile=art\\back.bmp\ngauge00=hand_gauge!hand_gauge, 0, 0\n"));
  EXPECT_EQ(asked, std::vector<std::string>{"dir/art\\back.bmp"});
  // No size_mm= is given, so the background's 30 x 12 becomes the window's size.
  EXPECT_EQ(run.width(), 30);
  EXPECT_EQ(run.height(), 12);
  run.begin();
  run.frame();
  EXPECT_EQ(run.draw().at(29, 11), navy);
  EXPECT_EQ(run.draw().at(0, 0), hand::BACK);

  const host::PanelSource refusing{
      .path = "dir/p.cfg",
      .read_background = [](const std::string& p) -> std::vector<std::uint8_t> {
        throw host::HostError(p + ": too large");
      }};
  // The first run in this test raised the counters, so they are cleared before the one that must
  // not touch them.
  inits = deinits = 0;
  EXPECT_THROW(
      host::PanelRun(loader, refusing,
                     window("[Window00]\nfile=b.bmp\ngauge00=hand_gauge!hand_gauge, 0, 0\n")),
      host::HostError);
  EXPECT_EQ(inits, 0);  // the background is read before any module is
}

}  // namespace
