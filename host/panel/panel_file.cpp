/*
 * Turns the text of a panel file into windows with their gauges and notes, and words the errors
 * about names, sections and sizes that callers show. read_panel_file walks the lines, strips
 * comments, opens a window at each window section and hands each key to read_key, which parses
 * values through fields, number and gauge_line. Those throw Bad for what can be passed over, and
 * the walk turns it into a note with its line. A section header without its end throws HostError
 * and ends the reading. Keys not drawn are gathered along the way and become one note per window
 * after the last line.
 */
#include "host/panel/panel_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "host/basics/error.h"
#include "host/basics/numbers.h"
#include "host/basics/text.h"
#include "host/files/file_names.h"

namespace host {
namespace {

std::string trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
}

// There is at least one field: an empty value gives one empty field, and a comma at the end gives
// an empty last one. Thus "a, 1, 2," has four, and gauge_line can tell a field left empty from one
// that is absent.
std::vector<std::string> fields(std::string_view value) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (true) {
    const std::size_t comma = value.find(',', at);
    out.push_back(
        trimmed(value.substr(at, comma == std::string_view::npos ? value.npos : comma - at)));
    if (comma == std::string_view::npos) return out;
    at = comma + 1;
  }
}

// Thrown and caught within this file: read_panel_file makes it a note, gauge_value_problem returns
// its words.
struct Bad {
  std::string why;
};

// The range is checked while the value is still a long long, so the cast to int can't lose
// anything. `lo` is 1 for sizes and -MAX_PANEL_SIDE for positions, which may lie left of or above
// the window.
int number(const std::string& text, const char* what, int lo) {
  const std::optional<long long> v = parse_integer(text);
  if (!v) throw Bad{std::string(what) + " " + quoted_name(text) + " is not a whole number"};
  if (*v < lo || *v > MAX_PANEL_SIDE) {
    throw Bad{std::string(what) + " " + text + " is out of range (" + std::to_string(lo) + " to " +
              std::to_string(MAX_PANEL_SIDE) + ")"};
  }
  return static_cast<int>(*v);
}

// Digits must follow the word: "WINDOW00" counts, "window" alone and "window0a" do not.
bool is_window_section(const std::string& name) {
  const std::string l = lower(name);
  return l.size() > 6 && l.starts_with("window") &&
         std::all_of(l.begin() + 6, l.end(), [](unsigned char c) { return std::isdigit(c); });
}

PanelGauge gauge_line(const std::string& value, int line) {
  const std::vector<std::string> f = fields(value);
  // A sixth field carries parameters for gauges that read them; ours read none.
  if (f.size() < 3 || f.size() > 6) throw Bad{"expected module!gauge, x, y[, w[, h]]"};
  // The first '!' divides the two names, so a further one stays in the gauge's name.
  const std::size_t bang = f[0].find('!');
  if (bang == std::string::npos || bang == 0 || bang + 1 == f[0].size()) {
    throw Bad{quoted_name(f[0]) + " is not module!gauge"};
  }
  PanelGauge g;
  g.module = f[0].substr(0, bang);
  g.gauge = f[0].substr(bang + 1);
  g.x = number(f[1], "x", -MAX_PANEL_SIDE);
  g.y = number(f[2], "y", -MAX_PANEL_SIDE);
  // An empty width or height is the same as none, which lets a line reach its parameters without
  // giving a size: "a!b, 1, 2, , , p" keeps the gauge's own size.
  if (f.size() > 3 && !f[3].empty()) g.width = number(f[3], "width", 1);
  if (f.size() > 4 && !f[4].empty()) g.height = number(f[4], "height", 1);
  // placed_size looks at the width first and would pass over a height standing alone, so such a
  // line is refused here.
  if (g.height && !g.width) throw Bad{"a height needs a width before it"};
  if (f.size() > 5) g.parameters = f[5];
  g.line = line;
  return g;
}

// What a window section holds as its lines are read.
struct WindowReading {
  PanelWindow* window = nullptr;
  std::map<std::string, int> gauge_keys;               // the line each gaugeNN was drawn from
  std::vector<std::pair<std::string, int>> not_drawn;  // keys this host does not draw
  bool more_noted = false;  // the note of gauges past the most is given once
};

// Needs `window` to point at the window's final place. Does nothing when all its keys were known.
void close_window(WindowReading& reading) {
  if (reading.window == nullptr || reading.not_drawn.empty()) return;
  std::vector<std::string> keys;
  for (const auto& [key, line] : reading.not_drawn) {
    keys.push_back(printable(key) + " (line " + std::to_string(line) + ")");
  }
  PanelWindow& w = *reading.window;
  w.notes.push_back(
      {reading.not_drawn.front().second,
       "[" + w.section + "]: keys this host does not draw, read past: " + join(keys, ", ")});
  std::stable_sort(w.notes.begin(), w.notes.end(),
                   [](const PanelNote& a, const PanelNote& b) { return a.line < b.line; });
}

// `key` comes in lower case. A Bad thrown from here becomes a note of the window; whatever was
// stored before it stays.
void read_key(WindowReading& reading, const std::string& key, const std::string& value, int line) {
  PanelWindow& window = *reading.window;
  if (key == "size_mm") {
    try {
      const std::vector<std::string> f = fields(value);
      if (f.size() != 2) throw Bad{"expected size_mm=width,height"};
      // The width waits in a local until the height has parsed too, so a bad height leaves the
      // window's size as it was instead of half changed. A later good size_mm replaces an earlier
      // one.
      const int width = number(f[0], "width", 1);
      window.height = number(f[1], "height", 1);
      window.width = width;
    } catch (const Bad& bad) {
      throw Bad{bad.why + "; read past"};
    }
  } else if (key == "file") {
    window.background = value;
    window.background_line = line;
  } else if (is_gauge_key(key)) {
    PanelGauge g;
    try {
      // Parsed before its key is entered, so a line that does not parse doesn't claim the key: a
      // later good line with the same key is drawn. Keys are compared as text, so gauge1 and
      // gauge01 are two keys.
      g = gauge_line(value, line);
    } catch (const Bad& bad) {
      throw Bad{key + ": " + bad.why + "; not drawn"};
    }
    // As Windows reads a key given twice: the first.
    const auto [first, fresh] = reading.gauge_keys.emplace(key, line);
    if (!fresh) {
      window.unread_gauge_lines.push_back(line);
      throw Bad{key + " is given again; the one on line " + std::to_string(first->second) +
                " is drawn, not this one"};
    }
    if (window.gauges.size() == MAX_WINDOW_GAUGES) {
      window.unread_gauge_lines.push_back(line);
      // Later lines past the most are still recorded as unread above, but add no further note.
      if (reading.more_noted) return;
      reading.more_noted = true;
      throw Bad{"more than " + std::to_string(MAX_WINDOW_GAUGES) + " gauges in [" + window.section +
                "]; a window holds at most " + std::to_string(MAX_WINDOW_GAUGES) +
                ": this one and those after it are not drawn"};
    }
    window.gauges.push_back(std::move(g));
  } else {
    reading.not_drawn.emplace_back(key, line);
  }
}

}  // namespace

// Expects the key in lower case already, as read_panel_file makes it; "gauge" without digits is
// not one.
bool is_gauge_key(const std::string& key) {
  return key.size() > 5 && key.starts_with("gauge") &&
         std::all_of(key.begin() + 5, key.end(), [](unsigned char c) { return std::isdigit(c); });
}

// With only a width, the height follows the gauge's aspect: 120 wide for a gauge of 200 by 100
// gives 60. The result is held to MAX_PANEL_SIDE before the cast, since a double beyond int's
// range can't be converted, and to at least 1, as a width of 1 for a gauge of 400 by 100 would
// round to 0.
Size placed_size(const PanelGauge& placement, int gauge_width, int gauge_height) {
  if (!placement.width) return {gauge_width, gauge_height};
  const int w = *placement.width;
  if (placement.height) return {w, *placement.height};
  const double h = std::round(static_cast<double>(w) * gauge_height / gauge_width);
  return {w, std::max(1, static_cast<int>(std::min<double>(h, MAX_PANEL_SIDE)))};
}

// Runs the same parser as the reading does, so both accept the same lines. The line number 0 goes
// unused, as the gauge is dropped.
std::string gauge_value_problem(std::string_view value) {
  try {
    gauge_line(trimmed(value), 0);
    return {};
  } catch (const Bad& bad) {
    return bad.why;
  }
}

std::string noted(const std::string& panel, const PanelNote& note) {
  // A module's own words may be in the text: they neither break the line nor cut it short.
  return panel + ":" + std::to_string(note.line) + ": " + printable(note.text);
}

// The views point into `text`, which must outlive them. An ending closes its line and opens no new
// one: "a\n" is one line, "a\n\n" two, the second empty.
std::vector<TextLine> text_lines(std::string_view text) {
  if (text.starts_with(UTF8_BOM)) text.remove_prefix(UTF8_BOM.size());
  std::vector<TextLine> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
      lines.push_back({text.substr(at), {}});
      break;
    }
    // CR LF is tried first; taken as two endings it would add an empty line and put later line
    // numbers out.
    const std::size_t ending = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    lines.push_back({text.substr(at, end - at), text.substr(end, ending)});
    at = end + ending;
  }
  return lines;
}

std::string outside_folders(std::string_view what, std::string_view name,
                            std::string_view instead) {
  const auto refused = [&](const char* why) {
    return std::string(what) + " " + quoted_name(name) + " " + why + "; " + std::string(instead);
  };
  const auto slash = [](char c) { return c == '/' || c == '\\'; };
  if (name.empty()) return {};
  // Comes before the test for one slash, which a UNC path would also meet.
  if (name.size() > 1 && slash(name[0]) && slash(name[1])) return refused("is a UNC path");
  if (slash(name[0])) return refused("is an absolute path");
  if (name.find(':') != std::string_view::npos) return refused("names a drive");
  std::size_t at = 0;
  // Parts are compared whole, so "a..b" passes and "a/../b" does not. `at` may equal the size, as
  // after a closing slash; substr then gives an empty part and the loop ends.
  while (at <= name.size()) {
    std::size_t end = at;
    while (end < name.size() && !slash(name[end])) ++end;
    if (name.substr(at, end - at) == "..") return refused("climbs out of the panel's folder");
    at = end + 1;
  }
  return {};
}

// find gives npos, the largest size_t, for a mark that is absent, so the smallest of the three is
// the earlier mark or the line's size. Marks count inside values as well: "file=a;b" ends after
// "a".
std::size_t comment_at(std::string_view line) {
  return std::min(std::min(line.find("//"), line.find(';')), line.size());
}

PanelFile read_panel_file(std::string_view text, const std::string& name) {
  PanelFile file;
  std::vector<PanelWindow>& windows = file.windows;
  // Pointers into `windows` are taken once it stops growing: indices until then.
  std::vector<WindowReading> readings;
  constexpr std::size_t NO_WINDOW = std::size_t(-1);
  std::size_t in_window = NO_WINDOW;
  int number_of_line = 0;
  // Sets the pointer anew at each use, because a window added since may have moved the others in
  // memory. `readings` and `windows` grow together, so one index serves both.
  const auto reading = [&]() -> WindowReading& {
    WindowReading& r = readings[in_window];
    r.window = &windows[in_window];
    return r;
  };
  for (const TextLine& raw : text_lines(text)) {
    ++number_of_line;
    const std::string line = trimmed(raw.body.substr(0, comment_at(raw.body)));
    if (line.empty()) continue;
    if (line.front() == '[') {
      // A lone "[" fails here too, so the line has at least two characters below and size() - 2
      // can't wrap around.
      if (line.back() != ']') {
        throw HostError(name + ":" + std::to_string(number_of_line) +
                        ": a section name must end with ']'");
      }
      const std::string section = trimmed(std::string_view(line).substr(1, line.size() - 2));
      // Cleared for any section, so the keys of one that is not a window don't fall to the window
      // before it.
      in_window = NO_WINDOW;
      if (is_window_section(section)) {
        PanelWindow& w = windows.emplace_back();
        w.section = section;
        w.line = w.last_key = number_of_line;
        readings.emplace_back();
        in_window = windows.size() - 1;
      }
      continue;
    }
    const bool in_a_window = in_window != NO_WINDOW;
    // The reference holds for this line's work: `windows` grows only at a section header, which
    // has already gone on to the next line.
    std::vector<PanelNote>& notes = in_a_window ? windows[in_window].notes : file.notes;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      notes.push_back({number_of_line, "expected key=value or [section]; read past"});
      continue;
    }
    if (!in_a_window) continue;
    // Set before the key is read, so a key that is unknown or has a bad value counts as well.
    windows[in_window].last_key = number_of_line;
    const std::string key = lower(trimmed(std::string_view(line).substr(0, eq)));
    // Split at the first '=', so later ones belong to the value.
    const std::string value = trimmed(std::string_view(line).substr(eq + 1));
    try {
      read_key(reading(), key, value, number_of_line);
    } catch (const Bad& bad) {
      notes.push_back({number_of_line, bad.why});
    }
  }
  for (std::size_t i = 0; i < readings.size(); ++i) {
    readings[i].window = &windows[i];
    close_window(readings[i]);
  }
  return file;
}

std::vector<PanelWindow> parse_panel_file(std::string_view text, const std::string& name) {
  return read_panel_file(text, name).windows;
}

// Where two sections share a name, the first is found. The pointer is into `windows` and lasts
// only while that vector is unchanged.
const PanelWindow* window_named(const std::vector<PanelWindow>& windows, std::string_view name) {
  for (const PanelWindow& w : windows) {
    if (name.empty() || same_name(w.section, name)) return &w;
  }
  return nullptr;
}

std::string no_window(const std::string& name, const std::vector<PanelWindow>& windows,
                      std::string_view wanted) {
  if (wanted.empty() || windows.empty()) return name + ": no [WindowNN] section";
  std::vector<std::string> sections;
  for (const PanelWindow& w : windows) {
    std::string& section = sections.emplace_back("[");
    section += printable(w.section);
    section += ']';
  }
  return name + ": no [" + printable(wanted) + "] section; it has " + join(sections, ", ");
}

std::string no_size(const std::string& name, const PanelWindow& window) {
  const std::string at = name + ":" + std::to_string(window.line) + ": [" + window.section + "]";
  return window.background.empty()
             ? at + " has no size_mm= and no file=; give size_mm=width,height"
             : at + " has no size_mm=, and file= gives none here; give size_mm=width,height";
}

}  // namespace host
