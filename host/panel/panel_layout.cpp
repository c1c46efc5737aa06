#include "host/panel/panel_layout.h"

#include <algorithm>
#include <map>
#include <optional>

#include "host/basics/error.h"
#include "host/basics/text.h"
#include "host/panel/gauge_lines.h"

namespace host {
namespace {

bool same_place(const PanelGauge& a, const PanelGauge& b) {
  return a.module == b.module && a.gauge == b.gauge && a.x == b.x && a.y == b.y &&
         a.width == b.width && a.height == b.height && a.parameters == b.parameters;
}

std::string gauge_key(std::size_t index) {
  return (index < 10 ? "gauge0" : "gauge") + std::to_string(index);
}

std::string_view stripped(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Where a line's content ends: after its last character that is neither blank nor part of its
// comment. The blanks and the comment after that point are kept when the line is rewritten.
std::size_t said_end(std::string_view body) {
  const std::size_t last = body.substr(0, comment_at(body)).find_last_not_of(" \t\r");
  return last == std::string_view::npos ? 0 : last + 1;
}

// A line the parser would read otherwise (a name holding a comma or a comment mark, a number out
// of range) would put another panel in the file than the one laid out. A `fresh` placement must
// also name a module the host would look for; one from the file keeps its name, drawn as a
// placeholder where it leads outside.
void require_readable(const std::string& line, const PanelGauge& placement, std::size_t index,
                      const std::string& name, bool fresh) {
  const std::string what = name + ": the placement drawn " + std::to_string(index + 1) + " (" +
                           placement.module + "!" + placement.gauge + ")";
  std::string why;
  PanelGauge read;
  try {
    read = read_gauge_line(line);
  } catch (const HostError& e) {
    why = e.what();
  }
  if (why.empty() && fresh) why = outside_folders("module", placement.module, MODULE_INSTEAD);
  if (!why.empty()) throw HostError(what + " cannot be written: " + why);
  if (!same_place(read, placement)) {
    throw HostError(what +
                    " cannot be written as a gauge line: its names would read back otherwise");
  }
}

}  // namespace

std::string gauge_line(std::size_t index, const PanelGauge& p) {
  std::string line = gauge_key(index) + "=" + p.module + "!" + p.gauge + ", " +
                     std::to_string(p.x) + ", " + std::to_string(p.y);
  // An optional field is written, empty when unset, only when a field after it is written: the
  // fields are told apart by their position.
  const bool more = !p.parameters.empty();
  if (p.width || p.height || more)
    line += ", " + (p.width ? std::to_string(*p.width) : std::string());
  if (p.height || more) line += ", " + (p.height ? std::to_string(*p.height) : std::string());
  if (more) line += ", " + p.parameters;
  return line;
}

LaidOutPanel write_layout(std::string_view text, const std::string& name,
                          const std::string& section, const std::vector<PanelGauge>& placements) {
  const std::vector<PanelWindow> windows = parse_panel_file(text, name);
  const auto window = std::find_if(windows.begin(), windows.end(),
                                   [&](const PanelWindow& w) { return w.section == section; });
  if (window == windows.end()) throw HostError(name + ": no [" + section + "] section");
  if (placements.size() > MAX_WINDOW_GAUGES) {
    throw HostError(name + ": [" + section + "] would hold " + std::to_string(placements.size()) +
                    " gauges; a window holds at most " + std::to_string(MAX_WINDOW_GAUGES));
  }
  const std::vector<TextLine> lines = text_lines(text);

  // What each gauge line of the window becomes: the placements written in its place, in order.
  // A placement stays on the line it came from while the lines keep the drawing's order; one that
  // does not (new, or drawn out of the file's order) follows the placement drawn before it.
  std::map<int, std::vector<std::size_t>> in_place;
  std::map<int, const PanelGauge*> came_from;
  for (const PanelGauge& g : window->gauges) {
    in_place[g.line];
    came_from[g.line] = &g;
  }
  std::vector<std::size_t> leading;  // drawn before any placement that keeps its line
  std::vector<std::size_t>* after = &leading;
  std::vector<bool> own_line(placements.size(), false);
  int last_kept = 0;
  for (std::size_t i = 0; i < placements.size(); ++i) {
    const auto at = in_place.find(placements[i].line);
    if (at != in_place.end() && placements[i].line > last_kept) {
      last_kept = placements[i].line;
      own_line[i] = true;
      after = &at->second;
    }
    after->push_back(i);
  }
  int insert_after = window->last_key;  // where a window without gauge lines takes its first
  if (!window->gauges.empty()) {
    std::vector<std::size_t>& first = in_place.begin()->second;
    first.insert(first.begin(), leading.begin(), leading.end());
    insert_after = 0;
  }

  const std::string_view usual_ending = [&] {
    for (const TextLine& l : lines) {
      if (!l.ending.empty()) return l.ending;
    }
    return std::string_view("\n");
  }();
  struct Out {
    std::string body;
    std::string_view ending;
  };
  std::vector<Out> out;
  out.reserve(lines.size() + placements.size());
  const auto write = [&](const std::vector<std::size_t>& drawn, std::string_view ending) {
    for (const std::size_t i : drawn) {
      const PanelGauge& p = placements[i];
      const auto origin = came_from.find(p.line);
      if (origin == came_from.end()) {
        out.push_back({gauge_line(i, p), ending});
        require_readable(out.back().body, p, i, name, true);
        continue;
      }
      const std::string_view was = lines[static_cast<std::size_t>(p.line) - 1].body;
      const bool same_key = lower(stripped(was.substr(0, was.find('=')))) == gauge_key(i);
      if (own_line[i] && same_key && same_place(*origin->second, p)) {
        out.push_back({std::string(was), ending});
        continue;
      }
      out.push_back({gauge_line(i, p), ending});
      require_readable(out.back().body, p, i, name, false);
      out.back().body += was.substr(said_end(was));
    }
  };
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int number = static_cast<int>(n) + 1;
    const std::string_view ending = lines[n].ending.empty() ? usual_ending : lines[n].ending;
    if (const auto replaced = in_place.find(number); replaced != in_place.end()) {
      write(replaced->second, ending);
      continue;
    }
    // A gauge line the window does not draw (a repeated key, or one past the most) is commented
    // out: with the gauges around it renumbered, its key would name another placement.
    const bool unread =
        std::find(window->unread_gauge_lines.begin(), window->unread_gauge_lines.end(), number) !=
        window->unread_gauge_lines.end();
    out.push_back({(unread ? "// " : "") + std::string(lines[n].body), ending});
    if (number == insert_after) write(leading, ending);
  }
  // When the file's last line had no line ending, the written file's last line gets none either.
  if (!out.empty() && (text.empty() || (text.back() != '\n' && text.back() != '\r'))) {
    out.back().ending = {};
  }

  LaidOutPanel laid_out;
  if (text.starts_with(UTF8_BOM)) laid_out.file = UTF8_BOM;
  for (const Out& o : out) {
    laid_out.file += o.body;
    laid_out.file += o.ending;
  }
  const std::vector<PanelWindow> written = parse_panel_file(laid_out.file, name);
  const PanelWindow& now = *std::find_if(
      written.begin(), written.end(), [&](const PanelWindow& w) { return w.section == section; });
  for (int n = now.line; n <= now.last_key; ++n) {
    const Out& o = out[static_cast<std::size_t>(n) - 1];
    laid_out.section += o.body;
    laid_out.section += o.ending.empty() ? usual_ending : o.ending;
  }
  return laid_out;
}

}  // namespace host
