// Panel files in the simulator's usual form: window sections, each with its size and gauges.
//
//   [Window00]
//   size_mm=400,300
//   file=background.bmp          (optional, drawn stretched to size_mm)
//   gauge00=zep_k_throttle!zep_k_throttle, 10, 20
//   gauge01=zepk_gearlights!zepk_gearlights, 200, 20, 120       (width; height keeps the aspect)
//   gauge02=zep_k_engwarn1_center!zep_k_engwarn1_center, 200, 200, 60, 40
//
// Comments start with // or ;. Keys and section names are matched without regard to case; other
// sections are read past. Lines end in CR LF, LF or CR alone, mixed as they come; a UTF-8
// byte-order mark is skipped. One panel unit is one pixel of the preview.
//
// What a preview can go on past is a note with its line, and the rest is read: a line that does
// not parse, keys of a window this host does not draw, a gaugeNN given again. What leaves nothing
// to draw (no window, a section header without its ']') is an error.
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

// Something of a panel file the preview goes on past: its line and what to know, e.g.
// "other!alt: no other.gau beside the panel; drawn as a placeholder".
struct PanelNote {
  int line = 0;
  std::string text;
};
// "PANEL:LINE: TEXT", its control bytes shown as \xNN.
std::string noted(const std::string& panel, const PanelNote& note);

struct PanelWindow {
  std::string section;  // "Window00"
  std::optional<int> width;
  std::optional<int> height;
  std::string background;  // file=, inside the panel's folder
  int background_line = 0;
  std::vector<PanelGauge> gauges;
  int line = 0;      // of its [section]
  int last_key = 0;  // the last line of the section that holds a key; `line` when none does
  std::vector<PanelNote> notes;  // what of the section was read past, in line order
  // Gauge lines that parse but are not drawn: a gaugeNN given before, or past the most a window
  // holds. Laid out again, their keys would name other gauges.
  std::vector<int> unread_gauge_lines;
};

struct PanelFile {
  std::vector<PanelWindow> windows;
  std::vector<PanelNote> notes;  // of lines outside the windows
};

inline constexpr int MAX_PANEL_SIDE = 16384;
// Far above any real window; each placement is a life of its own, so a file of thousands would
// hold the host (and the page) for seconds and take memory by the gigabyte.
inline constexpr std::size_t MAX_WINDOW_GAUGES = 256;

// "gauge" and digits: a key, lower case, that places a gauge.
bool is_gauge_key(const std::string& key);

// The size a placement draws at: its w x h, the height from the gauge's aspect when only w is
// given, the gauge's own size when neither is.
struct Size {
  int width = 0;
  int height = 0;
};
Size placed_size(const PanelGauge& placement, int gauge_width, int gauge_height);

// Where a line's comment (// or ;) begins; its size when it has none.
std::size_t comment_at(std::string_view line);

// Throws HostError "NAME:LINE: what is wrong" for a section header that does not parse.
PanelFile read_panel_file(std::string_view text, const std::string& name);
// Its windows.
std::vector<PanelWindow> parse_panel_file(std::string_view text, const std::string& name);

// Why the value of a gaugeNN= line does not parse ("x 'one' is not a whole number"), or "".
std::string gauge_value_problem(std::string_view value);

// The lines of a text, each with its own ending ("\r\n", "\n", "\r", or "" for a last line
// without one); a UTF-8 byte-order mark before the first is in no line.
struct TextLine {
  std::string_view body;
  std::string_view ending;
};
std::vector<TextLine> text_lines(std::string_view text);
inline constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// The window a --window name or a page's picker names, its name compared without case; null for
// none. An empty name is the first window.
const PanelWindow* window_named(const std::vector<PanelWindow>& windows, std::string_view name);
// "NAME: no [Window05] section; it has [Window00], [Window01]", or "NAME: no [WindowNN] section"
// when `wanted` is empty.
std::string no_window(const std::string& name, const std::vector<PanelWindow>& windows,
                      std::string_view wanted);

// Why a module or background name leads outside the panel's folders ("module '../x' climbs out of
// the panel's folder; name a module beside ..."), or "" when it stays inside. `what` is "module"
// or "background", `instead` what to name instead.
std::string outside_folders(std::string_view what, std::string_view name, std::string_view instead);
inline constexpr std::string_view MODULE_INSTEAD =
    "name a module beside the panel file or in a --gauges folder";
inline constexpr std::string_view BACKGROUND_INSTEAD = "name a bitmap beside the panel file";

// "NAME:LINE: [WindowNN] has no size_mm= ...", LINE that of the section.
std::string no_size(const std::string& name, const PanelWindow& window);

}  // namespace host
