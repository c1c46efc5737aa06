// Gauge lines as a designer pastes or types them ("gauge03=module!gauge, x, y[, w[, h]]"), read
// one by one as a panel file's are, so that a line that does not parse stands apart from the rest.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/panel/panel_file.h"

namespace host {

struct ReadGaugeLine {
  int line = 0;                     // from 1
  std::optional<PanelGauge> gauge;  // or, where the line does not parse,
  std::string error;                // what is wrong with it
};

// One gauge line; throws HostError saying what is wrong with it, without a line number.
PanelGauge read_gauge_line(std::string_view line);

// Every gauge line of `text` (a key "gaugeNN"), whatever else it holds: sections, other keys,
// comments and blank lines are read past.
std::vector<ReadGaugeLine> read_gauge_lines(std::string_view text);

}  // namespace host
