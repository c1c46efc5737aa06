// The panel-file parser on any text: windows with gauges on lines of the file, or one line of
// refusal naming the file and line. A file that parses, its first window laid out again as read
// and in reverse, reads back as the same panel with that window so laid out.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/basics/error.h"
#include "host/panel/panel_file.h"
#include "host/panel/panel_layout.h"
#include "tests/fuzz/host/refusal.h"

namespace {

bool same(const host::PanelGauge& a, const host::PanelGauge& b) {
  return a.module == b.module && a.gauge == b.gauge && a.x == b.x && a.y == b.y &&
         a.width == b.width && a.height == b.height && a.parameters == b.parameters;
}

bool same(const host::PanelWindow& a, const host::PanelWindow& b) {
  return a.section == b.section && a.width == b.width && a.height == b.height &&
         a.background == b.background &&
         std::equal(a.gauges.begin(), a.gauges.end(), b.gauges.begin(), b.gauges.end(),
                    [](const auto& x, const auto& y) { return same(x, y); });
}

void require_laid_out(std::string_view text, std::vector<host::PanelWindow> windows,
                      std::vector<host::PanelGauge> placements) {
  const host::LaidOutPanel laid_out =
      host::write_layout(text, "fuzz.cfg", windows.front().section, placements);
  const std::vector<host::PanelWindow> read = host::parse_panel_file(laid_out.file, "fuzz.cfg");
  windows.front().gauges = std::move(placements);
  if (!std::equal(windows.begin(), windows.end(), read.begin(), read.end(),
                  [](const auto& x, const auto& y) { return same(x, y); })) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<host::PanelWindow> windows;
  try {
    windows = host::parse_panel_file(text, "fuzz.cfg");
  } catch (const host::HostError& e) {
    fuzz_host::require_one_line_naming(e.what(), "fuzz.cfg:");
    return 0;
  }
  for (const host::PanelWindow& window : windows) {
    for (const host::PanelGauge& gauge : window.gauges) {
      if (gauge.line < 1 || static_cast<std::size_t>(gauge.line) > size) std::abort();
    }
  }
  if (windows.empty()) return 0;
  std::vector<host::PanelGauge> placements = windows.front().gauges;
  require_laid_out(text, windows, placements);
  std::reverse(placements.begin(), placements.end());
  require_laid_out(text, windows, placements);
  return 0;
}
