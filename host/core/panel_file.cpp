/*
 * Turns panel text into windows and their gauge placements, line by line, and works out the size a
 * placement draws at. Each line loses its comment and outer blanks, then starts a section or is
 * read as a key of the open one. Helpers that split, convert and check a value throw a local Bad
 * holding only the reason. The parsing loop catches it and throws a HostError with the name and
 * line number in front, so the first bad line ends the parse.
 */
#include "host/core/panel_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "host/core/error.h"
#include "host/core/numbers.h"
#include "host/core/text.h"

namespace host {
namespace {

// Cuts '\r' too, so text with CRLF line ends parses like text with LF. Blanks alone give an empty
// string.
std::string trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
}

// An empty value still gives one empty field, and a trailing comma a last empty one: "10,20,"
// gives three. Callers test the number of fields, so none may be dropped.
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

struct Bad {
  std::string why;
};

// Compares as long long before narrowing, so a value too big for int is refused, not wrapped. Both
// ends are allowed: with `lo` 1, 1 and 16384 pass, 0 and 16385 throw.
int number(const std::string& text, const char* what, int lo) {
  const std::optional<long long> v = parse_integer(text);
  if (!v) throw Bad{std::string(what) + " '" + text + "' is not a whole number"};
  if (*v < lo || *v > MAX_PANEL_SIDE) {
    throw Bad{std::string(what) + " " + text + " is out of range (" + std::to_string(lo) + " to " +
              std::to_string(MAX_PANEL_SIDE) + ")"};
  }
  return static_cast<int>(*v);
}

// The length test asks for at least one digit, since all_of is true of an empty range: "WINDOW00"
// passes, "Window" does not.
bool is_window_section(const std::string& name) {
  const std::string l = lower(name);
  return l.size() > 6 && l.starts_with("window") &&
         std::all_of(l.begin() + 6, l.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Expects the key in lower case already, as parse_panel_file passes it.
bool is_gauge_key(const std::string& key) {
  return key.size() > 5 && key.starts_with("gauge") &&
         std::all_of(key.begin() + 5, key.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A module is looked for only inside the panel's folder and the --gauges folders, and the
// background only inside the panel's: a downloaded panel must not reach a file anywhere else.
// `what` is "module" or "background", `where` what to name instead.
void require_inside(const std::string& what, const std::string& name, const char* where) {
  const auto refuse = [&](const char* why) {
    throw Bad{what + " '" + name + "' " + why + "; " + where};
  };
  const auto slash = [](char c) { return c == '/' || c == '\\'; };
  if (name.empty()) return;
  // Tested before the single slash, which a UNC name would also match and so get the less exact
  // message.
  if (name.size() > 1 && slash(name[0]) && slash(name[1])) refuse("is a UNC path");
  if (slash(name[0])) refuse("is an absolute path");
  if (name.find(':') != std::string::npos) refuse("names a drive");
  // Compares whole parts between slashes, so "a/../b" is refused even though it would end inside
  // the folder, while "a..b" passes.
  std::size_t at = 0;
  while (at <= name.size()) {
    std::size_t end = at;
    while (end < name.size() && !slash(name[end])) ++end;
    if (name.compare(at, end - at, "..") == 0) refuse("climbs out of the panel's folder");
    at = end + 1;
  }
}

PanelGauge gauge_line(const std::string& value, int line) {
  const std::vector<std::string> f = fields(value);
  // A sixth field carries parameters for gauges that read them; ours read none.
  if (f.size() < 3 || f.size() > 6) throw Bad{"expected module!gauge, x, y[, w[, h]]"};
  // Splits at the first '!', so a later one stays in the gauge's name; neither side may be empty.
  const std::size_t bang = f[0].find('!');
  if (bang == std::string::npos || bang == 0 || bang + 1 == f[0].size()) {
    throw Bad{"'" + f[0] + "' is not module!gauge"};
  }
  PanelGauge g;
  g.module = f[0].substr(0, bang);
  require_inside("module", g.module, "name a module beside the panel file or in a --gauges folder");
  g.gauge = f[0].substr(bang + 1);
  g.x = number(f[1], "x", -MAX_PANEL_SIDE);
  g.y = number(f[2], "y", -MAX_PANEL_SIDE);
  // An empty field counts as not given: "m!g, 10, 20, , , p" sets the parameters and keeps the
  // gauge's own size.
  if (f.size() > 3 && !f[3].empty()) g.width = number(f[3], "width", 1);
  if (f.size() > 4 && !f[4].empty()) g.height = number(f[4], "height", 1);
  // placed_size looks at the height only when there is a width, so a height alone would be lost
  // without a word.
  if (g.height && !g.width) throw Bad{"a height needs a width before it"};
  if (f.size() > 5) g.parameters = f[5];
  g.line = line;
  return g;
}

}  // namespace

Size placed_size(const PanelGauge& placement, int gauge_width, int gauge_height) {
  if (!placement.width) return {gauge_width, gauge_height};
  const int w = *placement.width;
  if (placement.height) return {w, *placement.height};
  // A 200 x 100 gauge at width 120 gets 120 * 100 / 200 = 60. The cap comes before the cast, so
  // the double fits an int, and the floor of 1 keeps a flat gauge visible: 1000 x 10 at width 20
  // rounds 0.2 to 0.
  const double h = std::round(static_cast<double>(w) * gauge_height / gauge_width);
  return {w, std::max(1, static_cast<int>(std::min<double>(h, MAX_PANEL_SIDE)))};
}

std::size_t comment_at(std::string_view line) {
  // find gives npos, the largest size_t, for a mark that is absent, so the minimum is the first
  // mark present or else the line's size.
  return std::min(std::min(line.find("//"), line.find(';')), line.size());
}

std::vector<PanelWindow> parse_panel_file(std::string_view text, const std::string& name) {
  std::vector<PanelWindow> windows;
  PanelWindow* window = nullptr;
  int number_of_line = 0;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(at, end - at);
    at = end + 1;
    ++number_of_line;
    const std::string line = trimmed(raw.substr(0, comment_at(raw)));
    if (line.empty()) continue;
    try {
      if (line.front() == '[') {
        if (line.back() != ']') throw Bad{"a section name must end with ']'"};
        const std::string section = trimmed(std::string_view(line).substr(1, line.size() - 2));
        // Keys after a section of another kind must not land in the window before it. A pointer
        // kept from an earlier section could also dangle, since emplace_back may move the windows.
        window = nullptr;
        if (is_window_section(section))
          window = &windows.emplace_back(
              PanelWindow{section, {}, {}, {}, {}, number_of_line, number_of_line});
        continue;
      }
      const std::size_t eq = line.find('=');
      if (eq == std::string::npos) throw Bad{"expected key=value or [section]"};
      // Comes after the '=' test, so a line without one is an error even in a section that is read
      // past.
      if (window == nullptr) continue;
      // Set for keys of unknown name too, not just those handled below.
      window->last_key = number_of_line;
      const std::string key = lower(trimmed(std::string_view(line).substr(0, eq)));
      const std::string value = trimmed(std::string_view(line).substr(eq + 1));
      if (key == "size_mm") {
        const std::vector<std::string> f = fields(value);
        if (f.size() != 2) throw Bad{"expected size_mm=width,height"};
        window->width = number(f[0], "width", 1);
        window->height = number(f[1], "height", 1);
      } else if (key == "file") {
        require_inside("background", value, "name a bitmap beside the panel file");
        window->background = value;
      } else if (is_gauge_key(key)) {
        // Tested before the line is added: the 256th gauge fits, the 257th throws.
        if (window->gauges.size() == MAX_WINDOW_GAUGES) {
          throw Bad{"more than " + std::to_string(MAX_WINDOW_GAUGES) + " gauges in [" +
                    window->section + "]; a window holds at most " +
                    std::to_string(MAX_WINDOW_GAUGES)};
        }
        window->gauges.push_back(gauge_line(value, number_of_line));
      }
    } catch (const Bad& bad) {
      throw HostError(name + ":" + std::to_string(number_of_line) + ": " + bad.why);
    }
  }
  return windows;
}

std::string no_size(const std::string& name, const PanelWindow& window) {
  const std::string at = name + ":" + std::to_string(window.line) + ": [" + window.section + "]";
  return window.background.empty()
             ? at + " has no size_mm= and no file=; give size_mm=width,height"
             : at + " has no size_mm=, and file= gives none here; give size_mm=width,height";
}

}  // namespace host
