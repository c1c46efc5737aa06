// The panel-file parser on any text: windows with gauges on lines of the file, or one line of
// refusal naming the file and line.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/core/error.h"
#include "host/core/panel_file.h"
#include "tests/fuzz/host/refusal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const host::PanelWindow& window : host::parse_panel_file(text, "fuzz.cfg")) {
      for (const host::PanelGauge& gauge : window.gauges) {
        if (gauge.line < 1 || static_cast<std::size_t>(gauge.line) > size) std::abort();
      }
    }
  } catch (const host::HostError& e) {
    fuzz_host::require_one_line_naming(e.what(), "fuzz.cfg:");
  }
  return 0;
}
