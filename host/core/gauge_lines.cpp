/*
 * Reads gauge lines out of panel text, one alone or all in a text, through the same parser that
 * reads whole panel files. A single bad line throws; in a text the error is kept with its line and
 * reading goes on.
 */
#include "host/core/gauge_lines.h"

#include "host/core/error.h"
#include "host/core/text.h"

namespace host {
namespace {

// The key of a line, lower case, or "" where it has none.
std::string key_of(std::string_view line) {
  // The comment is cut off first, so an '=' inside it does not make a key.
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
  std::vector<PanelWindow> read;
  try {
    // The line is wrapped in a window of its own, so it obeys the rules of a full panel file.
    read = parse_panel_file("[Window00]\n" + std::string(line), "");
  } catch (const HostError& e) {
    // "NAME:LINE: why": only the why is the line's.
    const std::string why = e.what();
    // Only the first ": " is cut at, so ":2: bad size: 0" leaves "bad size: 0".
    const std::size_t at = why.find(": ");
    throw HostError(at == std::string::npos ? why : why.substr(at + 2));
  }
  PanelGauge gauge = read.front().gauges.front();
  // The parser counted the added header; that number means nothing to the caller.
  gauge.line = 0;
  return gauge;
}

std::vector<ReadGaugeLine> read_gauge_lines(std::string_view text) {
  std::vector<ReadGaugeLine> lines;
  int number = 0;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    // Other lines are skipped only after being counted, so `line` matches the text.
    if (!is_gauge_key(key_of(line))) continue;
    ReadGaugeLine& read = lines.emplace_back();
    read.line = number;
    try {
      read.gauge = read_gauge_line(line);
    } catch (const HostError& e) {
      read.error = e.what();
    }
  }
  return lines;
}

}  // namespace host
