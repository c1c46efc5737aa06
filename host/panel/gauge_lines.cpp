/*
 * Picks the gauge lines out of loose text and parses each by handing it to the panel file parser
 * as a tiny panel of its own. read_gauge_lines() filters by key, and read_gauge_line() does the
 * parsing and throws, which becomes that line's `error`.
 */
#include "host/panel/gauge_lines.h"

#include "host/basics/error.h"
#include "host/basics/text.h"

namespace host {
namespace {

// The key of a line, lower case, or "" where it has none.
std::string key_of(std::string_view line) {
  // The comment is cut off first, so an equals sign inside one makes no key. "  Gauge03 = a!b, 1,
  // 2" gives "gauge03".
  const std::string_view said = line.substr(0, comment_at(line));
  const std::size_t eq = said.find('=');
  if (eq == std::string_view::npos) return {};
  const std::string_view key = said.substr(0, eq);
  const std::size_t first = key.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return lower(key.substr(first, key.find_last_not_of(" \t\r") - first + 1));
}

}  // namespace

PanelGauge read_gauge_line(std::string_view line) {
  if (!is_gauge_key(key_of(line))) throw HostError("not a gaugeNN= line");
  const std::string_view said = line.substr(0, comment_at(line));
  const std::string why = gauge_value_problem(said.substr(said.find('=') + 1));
  if (!why.empty()) throw HostError(why);
  const std::vector<PanelWindow> read = parse_panel_file("[Window00]\n" + std::string(line), "");
  if (read.size() != 1 || read.front().gauges.size() != 1) {
    throw HostError("not read as one gauge line");
  }
  PanelGauge gauge = read.front().gauges.front();
  // The parser counted the section line put in front, so its number means nothing to the caller.
  gauge.line = 0;
  return gauge;
}

std::vector<ReadGaugeLine> read_gauge_lines(std::string_view text) {
  std::vector<ReadGaugeLine> lines;
  int number = 0;
  for (const TextLine& line : text_lines(text)) {
    // Counted before the filter, so numbers match the text as pasted.
    ++number;
    if (!is_gauge_key(key_of(line.body))) continue;
    ReadGaugeLine& read = lines.emplace_back();
    read.line = number;
    try {
      read.gauge = read_gauge_line(line.body);
    } catch (const HostError& e) {
      read.error = e.what();
    }
  }
  return lines;
}

}  // namespace host
