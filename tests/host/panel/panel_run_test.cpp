// A panel window's run on records built by hand: what it opens it closes, whatever fails, and a
// gauge whose life has ended is called no more.
#include "host/panel/panel_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "host/basics/error.h"
#include "host/drawing/compositor.h"
#include "host/drawing/placeholder.h"
#include "host/module/host_session.h"
#include "tests/host/fixtures/fixture_art.h"
#include "tests/host/fixtures/hand_panel.h"

namespace {

using hand::deinits;
using hand::inits;
using PanelRunTest = hand::HandPanel;

// What the run cannot run it draws as a placeholder, and every such thing is a note with its
// line; the gauges it can run run as they would alone.
TEST_F(PanelRunTest, GoesOnPastWhatItCannotRunAndNotesEachWithItsLine) {
  const host::PanelSource source{.path = "dir/p.cfg"};
  // The counters outlive a run, so they start from zero here for the counts after the block to be
  // this run's alone.
  inits = deinits = 0;
  {
    host::PanelRun run(loader, source,
                       window("[Window00]\nsize_mm=100,80\nvisible=1\n"
                              "gauge00=missing!missing, 30, 0\n"
                              "gauge01=hand_gauge!hand_gauge, 0, 0\n"
                              "gauge02=hand_gauge!hand_gauge, 900, 0\n"
                              "gauge03=../up!up, 0, 40, 20, 10\n"
                              "gauge04=hand_gauge!other, 40, 40, 20\n"));
    std::vector<std::string> notes;
    for (const host::PanelNote& n : run.notes()) notes.push_back(host::noted("p", n));
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "p:3: [Window00]: keys this host does not draw, read past: visible "
                         "(line 3)",
                         "p:4: 'missing!missing': dir/missing.gau: no such file; drawn as a "
                         "placeholder 64 x 64 (the line gives no size)",
                         "p:6: 'hand_gauge!hand_gauge' at (900, 0), 20 x 10, lies wholly outside "
                         "[Window00] (100 x 80); move it onto the window",
                         "p:7: '../up!up': module '../up' climbs out of the panel's folder; name a "
                         "module beside the panel file or in a --gauges folder; drawn as a "
                         "placeholder",
                         "p:8: 'hand_gauge!other': dir/hand_gauge.gau: holds no gauge named "
                         "\"other\" (it holds \"hand_gauge\"); drawn as a placeholder",
                     }));
    ASSERT_EQ(run.placements().size(), 5u);
    EXPECT_TRUE(run.is_placeholder(0));
    EXPECT_FALSE(run.is_placeholder(1));
    EXPECT_EQ(run.placed(4).height, 20);  // a width alone: square
    run.begin();
    run.frame();
    const host::Image& picture = run.draw();
    // At (30, 0) and 64 x 64 the placeholder covers x 30 to 93 and y 0 to 63.
    EXPECT_EQ(picture.at(30, 0), host::PLACEHOLDER_INK);   // its outline
    EXPECT_EQ(picture.at(93, 63), host::PLACEHOLDER_INK);  // its far corner, cut by the window
    EXPECT_EQ(picture.at(33, 20), host::NOTHING);          // between the strokes
    EXPECT_EQ(picture.at(0, 0), hand::BACK);               // the gauge, over nothing of it
    // A placeholder is still found by its place, (35, 5) being (5, 5) within it, but a press there
    // is refused because it has no gauge to call.
    EXPECT_EQ(run.at({35, 5})->first, 0u);
    EXPECT_FALSE(run.press(0, {5, 5}));
    run.close();
  }
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(deinits, 1);
}

// What leaves nothing to draw is an error, and nothing stays open.
TEST_F(PanelRunTest, AWindowWithoutASizeIsAnErrorAndLeavesNothingOpen) {
  // There is no reader for a background here, so file=gone.bmp cannot supply the size that the
  // missing size_mm= leaves open.
  const host::PanelSource source{.path = "dir/p.cfg", .find_background = host::as_named};
  inits = deinits = 0;
  try {
    host::PanelRun run(loader, source,
                       window("[Window00]\nfile=gone.bmp\ngauge00=hand_gauge!hand_gauge, 0, 0\n"));
    ADD_FAILURE() << "opened";
  } catch (const host::HostError& e) {
    EXPECT_STREQ(e.what(),
                 "dir/p.cfg:1: [Window00] has no size_mm=, and file= gives none here; give "
                 "size_mm=width,height");
  }
  // The size is settled before any module is initialised, so a window refused for it has nothing
  // to close.
  EXPECT_EQ(inits, 0);
}

TEST_F(PanelRunTest, OneModuleServesEveryPlacementAndClosesOnce) {
  {
    host::PanelRun run(loader, {.path = "dir/p.cfg"},
                       window("[Window00]\nsize_mm=40,20\ngauge00=hand_gauge!hand_gauge, 0, 0\n"
                              "gauge01=hand_gauge!hand_gauge, 20, 10\n"));
    // Two lines name the module, but the loader opens its file once and both placements draw from
    // it.
    EXPECT_EQ(opened, std::vector<std::string>{"dir/hand_gauge.gau"});
    run.begin();
    run.frame();
    const host::Image& picture = run.draw();
    EXPECT_EQ(picture.at(0, 0), hand::BACK);
    EXPECT_EQ(picture.at(39, 19), hand::BACK);  // the second placement's last pixel
    EXPECT_EQ(picture.at(39, 0), host::NOTHING);
    // A second close, and the destructor after it, must not end the module again: deinits is 1 at
    // the end.
    run.close();
    run.close();
  }
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(deinits, 1);
}

// Placements that show the same share one picture; those that do not each show their own.
TEST_F(PanelRunTest, EachPlacementShowsItsOwnFrameWhenTheirsDiffer) {
  static int asked = 0;
  // The lambda captures nothing, so its counter is static. Asked once for each placement in order,
  // it answers 0, 1, 0 from an even count and 1, 0, 1 from an odd one.
  records.icon.value_callback = [](ELEMENT_HEADER*) -> FLOAT64 { return asked++ % 2; };
  host::PanelRun run(loader, {.path = "dir/p.cfg"},
                     window("[Window00]\nsize_mm=60,10\ngauge00=hand_gauge!hand_gauge, 0, 0\n"
                            "gauge01=hand_gauge!hand_gauge, 20, 0\n"
                            "gauge02=hand_gauge!hand_gauge, 40, 0\n"));
  run.begin();
  // Set after begin, so that whatever was asked earlier does not shift which placement gets which
  // answer.
  asked = 0;
  run.frame();  // the icons show frames 0, 1 (no bitmap: nothing) and 0
  const host::Image& picture = run.draw();
  EXPECT_EQ(picture.at(0, 3), hand::FRAME0);
  EXPECT_EQ(picture.at(20, 3), hand::BACK);
  EXPECT_EQ(picture.at(40, 3), hand::FRAME0);
  asked = 1;
  run.frame();  // now 1, 0, 1
  // The result is not needed: picture refers to the run's own canvas, which this draw brings up to
  // date.
  run.draw();
  EXPECT_EQ(picture.at(0, 3), hand::BACK);
  EXPECT_EQ(picture.at(20, 3), hand::FRAME0);
  EXPECT_EQ(picture.at(40, 3), hand::BACK);
}

// The whole canvas drawn afresh from each placement's picture as it is now.
host::Image drawn_whole(const host::PanelRun& run) {
  host::Image canvas(run.width(), run.height());
  // Placement i and window line i belong together; going up in index lets a later gauge cover an
  // earlier one.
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
  // One question for each placement and frame: with asked at 0 when the frame starts, placement i
  // is answered frames[i].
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
  // One run goes through the steps in order, so each expected rectangle is measured against the
  // draw of the step before; reordering them changes the answers.
  for (const Step& step : {
           Step{{0, 0, 0}, false, {0, 0, 60, 20}, "the first draw: all of it"},
           Step{{0, 0, 0}, false, {}, "nothing changed"},
           Step{{0, 1, 0}, false, {20, 0, 20, 10}, "the middle one"},
           // The last showed the first's picture, which now changes under it.
           Step{{1, 1, 0}, false, {0, 0, 20, 10}, "the first one"},
           Step{{1, 1, 0}, true, {20, 0, 25, 20}, "the middle one moved"},
       }) {
    // The move must repaint both the place left and the place taken: x 20 to 40, y 0 to 10 joined
    // with x 25 to 45, y 10 to 20 gives {20, 0, 25, 20}.
    if (step.move_middle) run.set_place(1, 25, 10, {}, {});
    std::copy(step.frames.begin(), step.frames.end(), frames);
    asked = 0;
    run.frame();
    const host::Image& picture = run.draw();
    EXPECT_EQ(run.changed(), step.changed) << step.what;
    // The rectangle alone would not show stale pixels, such as a moved gauge left standing at its
    // old place.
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
  // The hit found while the gauge lived is used again: after end the press is refused, and neither
  // it nor the release adds to the one recorded call.
  EXPECT_FALSE(run.press(hit->first, hit->second));
  run.release();
  EXPECT_EQ(hand::calls.size(), 1u);
}

TEST_F(PanelRunTest, APlacementInsertedBeginsItsLifeWithThePanelsAndARemovedOneEndsIt) {
  host::PanelRun run(loader, {.path = "dir/p.cfg"},
                     window("[Window00]\nsize_mm=40,20\ngauge00=hand_gauge!hand_gauge, 0, 0\n"));
  host::PanelGauge line = run.window().gauges.front();
  line.x = 20;
  run.insert(0, line);  // drawn first, under the other
  EXPECT_TRUE(hand::services.empty());
  run.begin();
  EXPECT_EQ(hand::services, (std::vector<std::int32_t>{4, 4}));
  line.y = 10;
  // Index 2 equals the count and so appends. As the panel is already running, the newcomer gets
  // its first service at once, the third recorded.
  run.insert(2, line);
  EXPECT_EQ(hand::services.size(), 3u);
  EXPECT_EQ(run.window().gauges[0].x, 20);
  EXPECT_EQ(run.window().gauges[2].y, 10);
  // Index 1 is the panel's first gauge, at (0, 0): its last service is 12, and the picture there
  // becomes empty.
  run.remove(1);
  EXPECT_EQ(hand::services.back(), 12);
  run.frame();
  EXPECT_EQ(run.draw().at(0, 0), host::NOTHING);
  EXPECT_EQ(run.draw().at(39, 19), hand::BACK);
  // Two placements are left, so insert takes 0 to 2 and remove 0 to 1; each index here is one too
  // far.
  EXPECT_THROW(run.insert(3, line), host::HostError);
  EXPECT_THROW(run.remove(2), host::HostError);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(PanelRunTest, TheBackgroundIsReadBesideThePanelAndSizesAWindowWithoutSizeMm) {
  const host::Pixel navy = host::rgb(0, 0, 0x40);
  std::vector<std::string> asked;
  const host::PanelSource source{.path = "dir/p.cfg",
                                 .read_background =
                                     [&](const std::string& path) {
                                       asked.push_back(path);
                                       return host_fixture::bmp_file(host_fixture::encode_dib(
                                           host::Image(30, 12, navy), 24, false));
                                     },
                                 .find_background = host::as_named};
  host::PanelRun run(
      loader, source,
      window("[Window00]\nfile=art\\back.bmp\ngauge00=hand_gauge!hand_gauge, 0, 0\n"));
  // The panel's folder is put before the name, whose backslash stays as written.
  EXPECT_EQ(asked, std::vector<std::string>{"dir/art\\back.bmp"});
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
      },
      .find_background = host::as_named};
  // A background that cannot be had: the plain backdrop, named.
  host::PanelRun plain(
      loader, refusing,
      window("[Window00]\nsize_mm=30,20\nfile=b.bmp\ngauge00=hand_gauge!hand_gauge, 0, 0\n"));
  ASSERT_EQ(plain.notes().size(), 1u);
  EXPECT_EQ(host::noted("p", plain.notes()[0]),
            "p:3: [Window00]: the background 'b.bmp' cannot be read: dir/b.bmp: too large; the "
            "gauges are drawn on plain dark grey (30 30 30)");
  plain.begin();
  plain.frame();
  EXPECT_EQ(plain.draw().at(29, 19), host::BACKDROP);
}

}  // namespace
