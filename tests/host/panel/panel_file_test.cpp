// Panel files: windows, sizes, gauge lines, and the line number of what does not parse.
#include "host/panel/panel_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "host/basics/error.h"
#include "host/basics/text.h"
#include "host/panel/panel_run.h"

namespace {

// Keys are matched whatever their case (SIZE_MM, Gauge01), and a comment after a value is cut off
// before the value is read.
TEST(PanelFile, ReadsWindowsAndTheirGaugesPastOtherSections) {
  const std::vector<host::PanelWindow> windows = host::parse_panel_file(
      "// Zepk cockpit\n"
      "[Window Titles]\n"
      "window00=Main\n"
      "\n"
      "[Window00]\n"
      "SIZE_MM=400, 300   ; canvas\n"
      "file=back.bmp\n"
      "visible=1\n"
      "gauge00=zep_k_throttle!zep_k_throttle, 10, -20\n"
      "Gauge01=zepk_gearlights!zepk_gearlights,200,20,120\n"
      "gauge02=zep_k_engwarn1_center!zep_k_engwarn1_center, 5, 6, 60, 40, param\n"
      "[Window01]\n"
      "gauge00=a!b,1,2\n"
      "[VIEWS]\n"
      "gauge00=ignored!here, 0, 0\n",
      "panel.cfg");
  // [Window Titles] and [VIEWS] make no window, and the gauge00 line under [VIEWS] must not fall
  // to [Window01], the window before it.
  ASSERT_EQ(windows.size(), 2u);
  const host::PanelWindow& w = windows[0];
  EXPECT_EQ(w.section, "Window00");
  EXPECT_EQ(w.width, 400);
  EXPECT_EQ(w.height, 300);
  EXPECT_EQ(w.background, "back.bmp");
  ASSERT_EQ(w.gauges.size(), 3u);
  EXPECT_EQ(w.gauges[0].module, "zep_k_throttle");
  EXPECT_EQ(w.gauges[0].gauge, "zep_k_throttle");
  EXPECT_EQ(w.gauges[0].y, -20);
  // A size left out stays an empty optional rather than 0, which is how placed_size can later tell
  // that it has to work one out.
  EXPECT_FALSE(w.gauges[0].width);
  EXPECT_EQ(w.gauges[1].width, 120);
  EXPECT_FALSE(w.gauges[1].height);
  EXPECT_EQ(w.gauges[1].line, 10);
  EXPECT_EQ(w.gauges[2].height, 40);
  EXPECT_EQ(windows[1].gauges.size(), 1u);
  EXPECT_FALSE(windows[1].width);
}

// The designer's panel: two windows and the sections around them, every line numbered whatever
// its ending, and every note with its line.
TEST(PanelFile, ReadsTheDesignersPanelWithEveryNoteByItsLine) {
  // Binary mode keeps the file's mixed endings as they are; translated on the way in, they would
  // no longer test how lines are counted.
  std::ifstream in(DESIGNER_PANEL, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const host::PanelFile file = host::read_panel_file(text, "panel.cfg");
  ASSERT_EQ(file.windows.size(), 2u);
  const host::PanelWindow& main = file.windows[0];
  EXPECT_EQ(main.section, "Window00");
  EXPECT_EQ(main.line, 8);
  EXPECT_EQ(main.background, "Panel_Background.BMP");
  EXPECT_EQ(main.background_line, 9);
  std::vector<int> lines;
  for (const host::PanelGauge& g : main.gauges) lines.push_back(g.line);
  EXPECT_EQ(lines, (std::vector<int>{14, 15, 16, 17, 18, 19, 20}));
  EXPECT_EQ(main.unread_gauge_lines, std::vector<int>{21});
  std::vector<std::string> notes;
  for (const host::PanelNote& n : main.notes) notes.push_back(host::noted("panel.cfg", n));
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "panel.cfg:11: [Window00]: keys this host does not draw, read past: "
                       "position (line 11), visible (line 12), ident (line 13)",
                       "panel.cfg:21: gauge04 is given again; the one on line 18 is drawn, not "
                       "this one",
                       "panel.cfg:22: gauge07: expected module!gauge, x, y[, w[, h]]; not drawn",
                   }));
  EXPECT_EQ(file.windows[1].line, 24);
  EXPECT_EQ(file.windows[1].gauges.size(), 3u);
  EXPECT_EQ(file.windows[1].gauges[1].line, 28);
  EXPECT_TRUE(file.notes.empty());
  // Section names match whatever their case. The result points into the vector passed in, so it is
  // good only as long as that vector lives unchanged.
  EXPECT_EQ(host::window_named(file.windows, "WINDOW01"), &file.windows[1]);
  EXPECT_EQ(host::window_named(file.windows, "Window05"), nullptr);
  EXPECT_EQ(host::no_window("panel.cfg", file.windows, "Window05"),
            "panel.cfg: no [Window05] section; it has [Window00], [Window01]");
}

// The gauge's own size here is 344 by 400, taken when the placement gives none. A width of 172 is
// half of 344, so the height halves to 200. A height that is given stands, whatever the aspect: 7
// beside a width of 100 stays 7.
TEST(PanelFile, ScalesHeightByTheGaugesAspectWhenOnlyAWidthIsGiven) {
  host::PanelGauge g;
  EXPECT_EQ(host::placed_size(g, 344, 400).width, 344);
  g.width = 172;
  EXPECT_EQ(host::placed_size(g, 344, 400).height, 200);
  g.width = 100;
  EXPECT_EQ(host::placed_size(g, 344, 400).height, 116);  // 116.28
  g.height = 7;
  EXPECT_EQ(host::placed_size(g, 344, 400).height, 7);
}

// The message is a fragment to look for, so the file and line in front of it can be checked apart,
// once for every case.
struct BadPanel {
  const char* line;
  const char* message;
};

// The error, or else the first note, of a window holding `line` as its first line, line 2 of
// p.cfg.
std::string said(const std::string& line) {
  try {
    const auto windows = host::parse_panel_file("[Window00]\n" + line + "\n", "p.cfg");
    if (!windows.empty() && !windows.front().notes.empty()) {
      return host::noted("p.cfg", windows.front().notes.front());
    }
  } catch (const host::HostError& e) {
    return e.what();
  }
  // Reached when nothing was thrown or noted. The text lacks the "p.cfg:2: " prefix, so the checks
  // on it fail and show which line was let through.
  return line + " parsed";
}

// A section header cut short leaves nothing to draw; every other line that does not parse is a
// note, and the rest is read.
TEST(PanelFile, NamesTheLineAndTheProblemOfWhatDoesNotParse) {
  // Besides bad numbers these fix the field rules: a width may be left empty, but then no height
  // may follow it, and parameters are the sixth and last field, so a seventh refuses the line.
  const BadPanel cases[] = {
      {"[Window00", "must end with ']'"},
      {"just words", "expected key=value"},
      {"size_mm=400", "expected size_mm=width,height"},
      {"size_mm=400,tall", "height 'tall' is not a whole number"},
      {"size_mm=0,10", "width 0 is out of range"},
      {"gauge00=throttle, 1, 2", "'throttle' is not module!gauge"},
      {"gauge00=!g, 1, 2", "'!g' is not module!gauge"},
      {"gauge00=m!g, 1", "expected module!gauge, x, y"},
      {"gauge00=m!g, one, 2", "x 'one' is not a whole number"},
      {"gauge00=m!g, 1, 2, 0", "width 0 is out of range"},
      {"gauge00=m!g, 1, 2, , 5", "a height needs a width"},
      {"gauge00=m!g, 1, 2, 3, 4, p, extra", "expected module!gauge, x, y"},
  };
  for (const BadPanel& c : cases) {
    const std::string message = said(c.line);
    EXPECT_TRUE(message.starts_with("p.cfg:2: ")) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.line << " -> " << message;
  }
  // A broken header throws even after a good window, so the caller gets no part of the file.
  EXPECT_THROW(host::parse_panel_file("[Window00]\n[Window01\n", "p.cfg"), host::HostError);
  const auto windows = host::parse_panel_file(
      "[Window00]\nsize_mm=1,x\njust words\ngauge00=m!g, 1\ngauge01=m!g, 1, 2\n", "p.cfg");
  ASSERT_EQ(windows.at(0).notes.size(), 3u);
  EXPECT_EQ(windows[0].notes[2].text, "gauge00: expected module!gauge, x, y[, w[, h]]; not drawn");
  EXPECT_EQ(windows[0].gauges.size(), 1u);
}

TEST(PanelFile, KnowsEachSectionsLineAndRefusesTheGaugePastTheMostAWindowHolds) {
  const auto windows =
      host::parse_panel_file("\n[Window00]\n; x\n[Window01]\n[Window00]\n", "p.cfg");
  // A section name given twice makes two windows, each with its own line. They are not merged, so
  // code that looks a window up by name has to settle which it takes.
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(windows[0].line, 2);
  EXPECT_EQ(windows[1].line, 4);
  EXPECT_EQ(windows[2].line, 5);
  EXPECT_EQ(host::no_size("p.cfg", windows[2]),
            "p.cfg:5: [Window00] has no size_mm= and no file=; give size_mm=width,height");
  // The most, in each of two windows; then one more in the second.
  std::string text;
  // Gauge numbers start again in each window, and so does the limit: the 512 gauges of this text
  // are all read.
  for (const char* section : {"[Window00]\n", "[Window01]\n"}) {
    text += section;
    for (std::size_t i = 0; i < host::MAX_WINDOW_GAUGES; ++i) {
      text += "gauge" + std::to_string(i) + "=m!g, 0, 0\n";
    }
  }
  const auto full = host::parse_panel_file(text, "p.cfg");
  ASSERT_EQ(full.size(), 2u);
  EXPECT_EQ(full[1].gauges.size(), host::MAX_WINDOW_GAUGES);
  // The rest of the window is read; the gauges past the most are not drawn, noted once.
  const auto more = host::parse_panel_file(
      text + "\n; one more\ngauge999=m!g, 1, 1\ngauge998=m!g, 1, 1\nsize_mm=9,9\n", "p.cfg");
  EXPECT_EQ(more[1].gauges.size(), host::MAX_WINDOW_GAUGES);
  EXPECT_EQ(more[1].width, 9);
  // Both gauge lines past the limit are listed below, but only the first is noted. Its number: two
  // windows of 1 + 256 lines make 514, the blank line is 515, the comment 516, gauge999 517. The
  // size_mm line after them is still read.
  ASSERT_EQ(more[1].notes.size(), 1u);
  EXPECT_EQ(host::noted("p.cfg", more[1].notes[0]),
            "p.cfg:517: more than 256 gauges in [Window01]; a window holds at most 256: this one "
            "and those after it are not drawn");
  EXPECT_EQ(more[1].unread_gauge_lines, (std::vector<int>{517, 518}));
}

// Parsing keeps such a name as written. The refusal comes from outside_folders, which gives a
// message, or an empty string for a name inside, so it has to be asked before the name is used as
// a path.
TEST(PanelFile, RefusesModulesAndBackgroundsOutsideThePanelsFolders) {
  const char* module = "name a module beside the panel file or in a --gauges folder";
  const char* bitmap = "name a bitmap beside the panel file";
  struct Outside {
    const char* line;
    const char* message;
    const char* instead;
  };
  // Both slashes part a path. Climbing is counted along it: sub\..\..\x goes down one and up two.
  // A drive counts without a slash after it (c:x), and a name that opens with two backslashes is
  // called a UNC path, not an absolute one, though it also opens with one.
  const Outside cases[] = {
      {"gauge00=../elsewhere/x!x, 1, 2", "module '../elsewhere/x' climbs out of the panel's folder",
       module},
      {"gauge00=sub\\..\\..\\x!x, 1, 2", "module 'sub\\..\\..\\x' climbs out", module},
      {"gauge00=..!x, 1, 2", "module '..' climbs out", module},
      {"gauge00=/opt/x!x, 1, 2", "module '/opt/x' is an absolute path", module},
      {"gauge00=\\x!x, 1, 2", "module '\\x' is an absolute path", module},
      {"gauge00=C:\\gauges\\x!x, 1, 2", "module 'C:\\gauges\\x' names a drive", module},
      {"gauge00=c:x!x, 1, 2", "module 'c:x' names a drive", module},
      {"gauge00=\\\\server\\share\\x!x, 1, 2", "module '\\\\server\\share\\x' is a UNC path",
       module},
      {"gauge00=\\\\?\\C:\\x!x, 1, 2", "is a UNC path", module},
      {"file=../../photos/secret.bmp", "background '../../photos/secret.bmp' climbs out", bitmap},
      {"file=/etc/passwd", "background '/etc/passwd' is an absolute path", bitmap},
      {"file=D:\\panel.bmp", "background 'D:\\panel.bmp' names a drive", bitmap},
      {"file=\\\\server\\b.bmp", "background '\\\\server\\b.bmp' is a UNC path", bitmap},
  };
  for (const Outside& c : cases) {
    const auto windows = host::parse_panel_file(std::string("[Window00]\n") + c.line, "p.cfg");
    const host::PanelWindow& w = windows.at(0);
    // Each case fills either a gauge or the background, so a window with no gauge is judged by its
    // background.
    const bool names_module = !w.gauges.empty();
    const std::string message =
        names_module ? host::outside_folders("module", w.gauges[0].module, host::MODULE_INSTEAD)
                     : host::outside_folders("background", w.background, host::BACKGROUND_INSTEAD);
    EXPECT_NE(message.find(c.message), std::string::npos) << c.line << " -> " << message;
    EXPECT_NE(message.find(c.instead), std::string::npos) << message;
  }
  // Inside: a subfolder, and names that only look like climbing.
  const auto windows = host::parse_panel_file(
      "[Window00]\nfile=art/..back.bmp\ngauge00=sub/x!x, 1, 2\ngauge01=..x!x, 1, 2\n", "p.cfg");
  // Only a whole part that is ".." climbs; "..back.bmp" and "..x" merely begin with dots and are
  // kept as they stand.
  ASSERT_EQ(windows.at(0).gauges.size(), 2u);
  EXPECT_EQ(windows[0].background, "art/..back.bmp");
  EXPECT_EQ(windows[0].gauges[0].module, "sub/x");
  EXPECT_EQ(windows[0].gauges[1].module, "..x");
  for (const host::PanelGauge& g : windows[0].gauges) {
    EXPECT_EQ(host::outside_folders("module", g.module, host::MODULE_INSTEAD), "");
  }
  EXPECT_EQ(host::outside_folders("background", windows[0].background, host::BACKGROUND_INSTEAD),
            "");
}

// A name quoted from a file never cuts a message short nor runs on.
TEST(PanelFile, QuotesNamesEscapedAndCut) {
  // The length is passed because a plain literal would end at the zero byte. The four bytes are a,
  // zero, b and escape, and the two unprintable ones come out as \x and two hex digits.
  EXPECT_EQ(host::quoted_name(std::string("a\0b\x1b", 4)), "'a\\x00b\\x1b'");
  const std::string long_name(100, 'x');
  // The cut keeps 80 characters, but the count in brackets is that of the whole name, 100.
  EXPECT_EQ(host::quoted_name(long_name), "'" + std::string(80, 'x') + "...' (100 characters)");
  // The name is m, a zero byte and 100 x's, 102 in all, with no '!' to part module from gauge. The
  // end of the message must survive both the zero byte and the cut.
  const std::string message = said("gauge00=" + std::string("m\0", 2) + long_name + ", 1, 2");
  EXPECT_NE(message.find("\\x00"), std::string::npos) << message;
  EXPECT_TRUE(message.ends_with("...' (102 characters) is not module!gauge; not drawn")) << message;
}

}  // namespace
