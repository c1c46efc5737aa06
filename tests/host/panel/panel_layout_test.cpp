// A panel file written again after a window was laid out: its gauge lines as laid out, the rest
// of the file as it was.
#include "host/panel/panel_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "host/basics/error.h"

namespace {

using Placements = std::vector<host::PanelGauge>;
using Edit = std::function<void(Placements&)>;

// Takes the first window of that exact name, the one write_layout changes when a name is given
// twice. A missing section fails the test but does not stop it: the caller goes on with no
// placements.
Placements placements_of(const std::string& text, const std::string& section) {
  for (host::PanelWindow& w : host::parse_panel_file(text, "p.cfg")) {
    if (w.section == section) return w.gauges;
  }
  ADD_FAILURE() << "no [" << section << "]";
  return {};
}

// Leaves out the line number, which may change when the file is written again, so placements
// compare by what is drawn. A size not given shows as "-", apart from any number.
std::string described(const host::PanelGauge& g) {
  std::ostringstream s;
  s << g.module << "!" << g.gauge << " " << g.x << "," << g.y << " "
    << (g.width ? std::to_string(*g.width) : "-") << "x"
    << (g.height ? std::to_string(*g.height) : "-") << " [" << g.parameters << "]";
  return s.str();
}
std::vector<std::string> described(const Placements& gauges) {
  std::vector<std::string> out;
  for (const host::PanelGauge& g : gauges) out.push_back(described(g));
  return out;
}
// A window without a size shows as 0x0. This cannot be mistaken for a size that was read, since
// the parser refuses 0.
std::vector<std::string> described(const std::vector<host::PanelWindow>& windows) {
  std::vector<std::string> out;
  for (const host::PanelWindow& w : windows) {
    out.push_back("[" + w.section + "] " + std::to_string(w.width.value_or(0)) + "x" +
                  std::to_string(w.height.value_or(0)) + " " + w.background);
    for (const std::string& g : described(w.gauges)) out.push_back("  " + g);
  }
  return out;
}

// Written, the text reads back as the placements laid out, and every other window as it was.
void expect_reads_back(const std::string& before, const std::string& after,
                       const std::string& section, const Placements& laid_out) {
  // Checks the laid-out window first, in drawing order, since the order of the gauge lines is part
  // of what must read back.
  EXPECT_EQ(described(placements_of(after, section)), described(laid_out));
  std::vector<host::PanelWindow> was = host::parse_panel_file(before, "p.cfg");
  std::vector<host::PanelWindow> now = host::parse_panel_file(after, "p.cfg");
  // Takes out the first window of the name from both lists, as that one was meant to change. A
  // later window of the same name stays in and must be equal. The loop returns straight after
  // erase, which leaves its iterator invalid.
  const auto first = [&](std::vector<host::PanelWindow>& ws) {
    for (auto w = ws.begin(); w != ws.end(); ++w) {
      if (w->section == section) return ws.erase(w);
    }
    return ws.end();
  };
  first(was);
  first(now);
  EXPECT_EQ(described(now), described(was));
}

// One name serves as both module and gauge. The line keeps its default, as for a placement that no
// line of the file holds yet; w and h left out mean the gauge's own size.
host::PanelGauge fresh(const char* module, int x, int y, std::optional<int> w = {},
                       std::optional<int> h = {}) {
  host::PanelGauge g;
  g.module = g.gauge = module;
  g.x = x;
  g.y = y;
  g.width = w;
  g.height = h;
  return g;
}

// Read in binary, since the tests compare whole files byte for byte and a translated ending would
// hide a change.
std::string sample_panel() {
  std::ifstream in(SAMPLE_PANEL, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PanelLayout, WritesAPanelLaidOutWithNoEditAsItWas) {
  // The texts are untidy on purpose: mixed spacing, CRLF endings, a missing last ending, a window
  // with no gauges. A writer that rebuilt the file from what was parsed would lose some of it.
  const std::string texts[] = {
      sample_panel(),
      // Comments, unknown keys and other windows around lines in no canonical form.
      "; a panel\r\n[Window Titles]\r\nwindow00=Main\r\n\r\n[Window00]\r\nsize_mm=100,80\r\n"
      "file=back.bmp\r\nvisible=1\r\n  Gauge00 = a!a,1,2   // left\r\ngauge01=b!b, -3, 4, 50, 60, "
      "p1\r\n[Window01]\r\nsize_mm=9,9\r\ngauge00=c!c,0,0\r\n",
      // A last line without its ending, a window without gauges first.
      "[Window01]\nsize_mm=5,5\n[Window00]\nsize_mm=10,10\ngauge00=a!a, 0, 0, 5",
      "[Window00]\nsize_mm=10,10\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // The last window is the one laid out, so in the second text it is [Window01]. Its
    // gauge00=c!c,0,0 must stay without blanks after the commas, though a changed line is written
    // with them.
    const std::string section = host::parse_panel_file(text, "p.cfg").back().section;
    const Placements as_read = placements_of(text, section);
    EXPECT_EQ(host::write_layout(text, "p.cfg", section, as_read).file, text);
  }
}

std::string designer_panel() {
  std::ifstream in(DESIGNER_PANEL, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The designer's panel, its endings mixed: laid out as read, it is the same bytes but for the
// gaugeNN given again, written as a comment (renumbered around, it would name another gauge).
TEST(PanelLayout, KeepsEachLinesOwnEndingAndPutsAsideAGaugeLineNotDrawn) {
  const std::string text = designer_panel();
  // Guards the fixture itself: saved again with one kind of ending, it would let the test pass
  // without trying a line that ends in a bare CR.
  ASSERT_NE(text.find("\rgauge04="), std::string::npos) << "CR-only endings";
  for (const char* section : {"Window00", "Window01"}) {
    SCOPED_TRACE(section);
    const std::string written =
        host::write_layout(text, "p.cfg", section, placements_of(text, section)).file;
    std::string expected = text;
    // Only the window laid out is touched. Laying out [Window01] gives back the very same bytes,
    // with the repeated gauge04 of [Window00] still in place.
    if (std::string(section) == "Window00") {
      expected.insert(expected.find("gauge04=other_clock"), "// ");
    }
    EXPECT_EQ(written, expected);
  }
  // With a byte-order mark, and a placement moved: only its line changes.
  const std::string marked = std::string(host::UTF8_BOM) + text;
  // Read from the marked text, the same one given to write_layout below, so the line numbers the
  // placements carry fit that text.
  Placements moved = placements_of(marked, "Window01");
  moved[1].x = 100;
  const std::string written = host::write_layout(marked, "p.cfg", "Window01", moved).file;
  std::string expected = marked;
  const std::string was = "gauge01=Zep_K_EngFire2!zep_k_engfire2, 143, 10, 37, 78";
  // Only x goes from 143 to 100. The module keeps its capitals, and the byte-order mark must still
  // open the file.
  expected.replace(expected.find(was), was.size(),
                   "gauge01=Zep_K_EngFire2!zep_k_engfire2, 100, 10, 37, 78");
  EXPECT_EQ(written, expected);
}

// The edit is run on the placements read from the text, as a user's change would be, and the
// section defaults to the window most cases lay out.
struct LayoutCase {
  const char* what;
  std::string text;
  Edit edit;
  std::string written;
  std::string section = "Window00";
};

TEST(PanelLayout, WritesTheWindowsGaugeLinesAsLaidOutAndTheRestAsItWas) {
  // The placements' order is the drawing order, and gauge lines are numbered by it from 00. A line
  // whose placement and number are unchanged keeps its spacing; a changed one is written afresh
  // with its comment and ending kept. In the swap, b!b keeps its place and becomes gauge00, while
  // a!a moves below it as gauge01 and takes "// first" along; the lone ";" belongs to no gauge and
  // stays.
  const LayoutCase cases[] = {
      {"a move keeps the line's comment and ending",
       "[Window00]\r\nsize_mm=100,80\r\ngauge00=a!a,1,2   // left\r\n",
       [](Placements& p) { p[0].x = 5; },
       "[Window00]\r\nsize_mm=100,80\r\ngauge00=a!a, 5, 2   // left\r\n"},
      {"a resize writes width and height",
       "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2\ngauge01=b!b, 3, 4\n",
       [](Placements& p) {
         // The line gave no size, so 30 and 40 are added as the fourth and fifth fields. Where
         // parameters follow, sizes left out are written as empty fields instead, or the
         // parameters would be read as a width.
         p[1].width = 30;
         p[1].height = 40;
       },
       "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2\ngauge01=b!b, 3, 4, 30, 40\n"},
      {"own size drops width and height, the parameters stay sixth",
       "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2, 30, 40, light=2\n",
       [](Placements& p) { p[0].width = p[0].height = std::nullopt; },
       "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2, , , light=2\n"},
      {"a removal leaves the comment lines where they were and numbers the rest again",
       "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2\n// fire\ngauge01=b!b, 3, 4\n// lights\n"
       "gauge02=c!c, 5, 6 ; lamp\n",
       [](Placements& p) { p.erase(p.begin() + 1); },
       "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2\n// fire\n// lights\n"
       "gauge01=c!c, 5, 6 ; lamp\n"},
      {"gaps in the numbers are closed",
       "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2\ngauge05=b!b, 3, 4\n", [](Placements&) {},
       "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2\ngauge01=b!b, 3, 4\n"},
      {"an added placement follows the last, in the file's line endings",
       "[Window00]\r\nsize_mm=100,80\r\ngauge00=a!a, 1, 2\r\n\r\n[Window01]\r\n",
       [](Placements& p) { p.push_back(fresh("b", 7, 8, 9, 10)); },
       "[Window00]\r\nsize_mm=100,80\r\ngauge00=a!a, 1, 2\r\ngauge01=b!b, 7, 8, 9, 10\r\n\r\n"
       "[Window01]\r\n"},
      {"a window without gauges takes them after its last key, before what leads to the next",
       "[Window00]\nsize_mm=100,80\nvisible=1\n\n// the overhead\n[Window01]\nsize_mm=1,1\n",
       [](Placements& p) {
         // Both must land in this order under visible=1. Put after the blank line or "// the
         // overhead", they would part that comment from the [Window01] it leads to.
         p.push_back(fresh("a", 1, 2));
         p.push_back(fresh("b", 3, 4));
       },
       "[Window00]\nsize_mm=100,80\nvisible=1\ngauge00=a!a, 1, 2\ngauge01=b!b, 3, 4\n\n"
       "// the overhead\n[Window01]\nsize_mm=1,1\n"},
      {"a file without a last line ending keeps none, added to or cut",
       "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2",
       [](Placements& p) { p.push_back(fresh("b", 3, 4)); },
       "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2\ngauge01=b!b, 3, 4"},
      {"the last line cut", "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2",
       [](Placements& p) { p.clear(); }, "[Window00]\nsize_mm=100,80"},
      {"a placement drawn before all that keep their lines opens the gauge lines",
       "[Window00]\nsize_mm=100,80\n// gauges\ngauge00=a!a, 1, 2\ngauge01=b!b, 3, 4\n",
       [](Placements& p) { p[0] = fresh("c", 5, 6); },
       "[Window00]\nsize_mm=100,80\n// gauges\ngauge00=c!c, 5, 6\ngauge01=b!b, 3, 4\n"},
      {"drawn out of the file's order, a placement follows the one drawn before it",
       "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2 // first\n;\ngauge01=b!b, 3, 4\n",
       [](Placements& p) { std::swap(p[0], p[1]); },
       "[Window00]\nsize_mm=100,80\n;\ngauge00=b!b, 3, 4\ngauge01=a!a, 1, 2 // first\n"},
      {"only the first section of the name, and no other window",
       "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2\n[Window01]\nsize_mm=5,5\n"
       "gauge00=a!a, 1, 2\n[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2\n",
       [](Placements& p) { p[0].y = 3; },
       "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 3\n[Window01]\nsize_mm=5,5\n"
       "gauge00=a!a, 1, 2\n[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2\n"},
      {"another window laid out",
       "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2\n[Window01]\nsize_mm=5,5\n",
       [](Placements& p) { p.push_back(fresh("b", -1, -2, 3)); },
       "[Window00]\nsize_mm=100,80\ngauge00=a!a, 1, 2\n[Window01]\nsize_mm=5,5\n"
       "gauge00=b!b, -1, -2, 3\n",
       "Window01"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Comes from the very text that is written again below: each placement carries its line number
    // in that text, and numbers from another text would point at the wrong lines.
    Placements laid_out = placements_of(c.text, c.section);
    c.edit(laid_out);
    const std::string written = host::write_layout(c.text, "p.cfg", c.section, laid_out).file;
    // The exact bytes come first, then the reading back: the first check shows comments, blanks
    // and endings kept, the second that the parser finds in the result what was laid out.
    EXPECT_EQ(written, c.written);
    expect_reads_back(c.text, written, c.section, laid_out);
  }
}

TEST(PanelLayout, GivesTheSectionFromItsHeaderToItsLastKey) {
  const std::string text =
      "// panel\n[Window00]\r\nsize_mm=100,80\r\ngauge00=a!a, 1, 2\n\n// next\n[Window01]\n";
  Placements p = placements_of(text, "Window00");
  p.push_back(fresh("b", 3, 4));
  // The section begins at its header, so "// panel" is left out, and it stops at its last gauge
  // line, so the blank line and "// next" are left out too. Each line keeps its own ending, CRLF
  // for two of them here.
  EXPECT_EQ(host::write_layout(text, "p.cfg", "Window00", p).section,
            "[Window00]\r\nsize_mm=100,80\r\ngauge00=a!a, 1, 2\ngauge01=b!b, 3, 4\n");
  // Ready to paste, with an ending after its last line even where the file has none.
  EXPECT_EQ(host::write_layout("[Window00]\nsize_mm=1,1", "p.cfg", "Window00", {}).section,
            "[Window00]\nsize_mm=1,1\n");
}

TEST(PanelLayout, RefusesWhatNoGaugeLineCanHold) {
  const std::string text = "[Window00]\nsize_mm=100,80\n";
  // The message is again a fragment, long enough to show which rule refused the placement.
  struct Refused {
    const char* what;
    Placements placements;
    const char* message;
    std::string section = "Window00";
  };
  // A placement is refused when its line would not read back the same. With the name "a,b" the
  // line would open with a,b!a,b and its first field would be just "a", hence the message. "//"
  // would cut the line short as a comment, and the blank before "a" would be trimmed. Placements
  // are counted from 1 in messages, though gauge numbers start at 00.
  const Refused cases[] = {
      {"no such section", {}, "p.cfg: no [Window07] section", "Window07"},
      {"a number out of range",
       {fresh("a", 1, 20000)},
       "p.cfg: the placement drawn 1 (a!a) cannot be written: y 20000 is out of range"},
      {"a height without a width",
       {fresh("a", 1, 2, std::nullopt, 5)},
       "cannot be written: a height needs a width before it"},
      {"a comma in a name", {fresh("a,b", 1, 2)}, "cannot be written: 'a' is not module!gauge"},
      {"a comment mark in a name", {fresh("a//b", 1, 2)}, "(a//b!a//b) cannot be written"},
      {"blanks around a name",
       {fresh(" a", 1, 2)},
       "cannot be written as a gauge line: its names would read back otherwise"},
      {"a module outside the panel's folders",
       {fresh("../a", 1, 2)},
       "climbs out of the panel's folder"},
      {"too many", Placements(host::MAX_WINDOW_GAUGES + 1, fresh("a", 1, 2)),
       "p.cfg: [Window00] would hold 257 gauges; a window holds at most 256"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // The result is dropped, since only the throw counts. ADD_FAILURE does not throw, so if the
      // layout is written the test fails here and goes on to the next case.
      host::write_layout(text, "p.cfg", c.section, c.placements);
      ADD_FAILURE() << "written";
    } catch (const host::HostError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // As many as a window holds are written.
  const Placements most(host::MAX_WINDOW_GAUGES, fresh("a", 1, 2));
  // The text starts without gauges, so all 256 lines are new ones.
  const std::string written = host::write_layout(text, "p.cfg", "Window00", most).file;
  EXPECT_EQ(placements_of(written, "Window00").size(), host::MAX_WINDOW_GAUGES);
  // Numbers have at least two digits and grow to three past 99, so the last of 256 is gauge255.
  // The search includes both line ends, to be sure the line holds nothing else.
  EXPECT_NE(written.find("\ngauge255=a!a, 1, 2\n"), std::string::npos);
}

}  // namespace
