// A panel file written again after one of its windows was laid out by hand: that window's gauge
// lines as the placements now stand, everything else as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/panel/panel_file.h"

namespace host {

struct LaidOutPanel {
  std::string file;     // the whole text again
  std::string section;  // its lines from the window's [section] to the section's last key
};

// `text`, a panel file named `name` in errors, with the gauge lines of its first section named
// `section` replaced by `placements` in draw order, numbered gauge00 on. A placement names in
// `line` the gauge line of that section it came from (0: a new one); it is written on that line
// with its comment, and a line whose placement and number did not change is kept as it was. New
// and reordered placements follow the one drawn before them, or open the section's gauge lines.
// Every other line and key is kept byte for byte, line endings included. Throws HostError for a
// text that does not parse, no such section, or a placement no gauge line can hold.
LaidOutPanel write_layout(std::string_view text, const std::string& name,
                          const std::string& section, const std::vector<PanelGauge>& placements);

// "gaugeNN=module!gauge, x, y[, w[, h]]": the line of the placement drawn at `index`.
std::string gauge_line(std::size_t index, const PanelGauge& placement);

}  // namespace host
