// Panel files in the simulator's usual form: window sections, each with its size and gauges.
//
//   [Window00]
//   size_mm=400,300
//   file=background.bmp          (optional, drawn stretched to size_mm)
//   gauge00=zep_k_throttle!zep_k_throttle, 10, 20
//   gauge01=zepk_gearlights!zepk_gearlights, 200, 20, 120       (width; height keeps the aspect)
//   gauge02=zep_k_engwarn1_center!zep_k_engwarn1_center, 200, 200, 60, 40
//
// Comments start with // or ;. Keys are matched without regard to case; other keys and sections
// are read past. One panel unit is one pixel of the preview.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct PanelGauge {
  // As written before '!': a file name without ".gau" inside the panel's folder or a --gauges
  // folder; absolute, drive, UNC and ".." names are refused.
  std::string module;
  std::string gauge;  // after '!'
  int x = 0;
  int y = 0;
  std::optional<int> width;
  std::optional<int> height;
  // The sixth field as written: parameters for gauges that read them (ours read none).
  std::string parameters;
  int line = 0;
};

struct PanelWindow {
  std::string section;  // "Window00"
  std::optional<int> width;
  std::optional<int> height;
  std::string background;  // file=, inside the panel's folder
  std::vector<PanelGauge> gauges;
  int line = 0;      // of its [section]
  int last_key = 0;  // the last line of the section that holds a key; `line` when none does
};

inline constexpr int MAX_PANEL_SIDE = 16384;
// Far above any real window; each placement is a life of its own, so a file of thousands would
// hold the host (and the page) for seconds and take memory by the gigabyte.
inline constexpr std::size_t MAX_WINDOW_GAUGES = 256;

// The size a placement draws at: its w x h, the height from the gauge's aspect when only w is
// given, the gauge's own size when neither is.
struct Size {
  int width = 0;
  int height = 0;
};
Size placed_size(const PanelGauge& placement, int gauge_width, int gauge_height);

// Where a line's comment (// or ;) begins; its size when it has none.
std::size_t comment_at(std::string_view line);

// Throws HostError "NAME:LINE: what is wrong" for a line that does not parse.
std::vector<PanelWindow> parse_panel_file(std::string_view text, const std::string& name);

// "NAME:LINE: [WindowNN] has no size_mm= ...", LINE that of the section.
std::string no_size(const std::string& name, const PanelWindow& window);

}  // namespace host
