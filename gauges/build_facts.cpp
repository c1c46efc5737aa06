// What the build takes from the gauges' headers, printed as CMake for previews.cmake to include:
// each module's bitmap ids from its resource_ids.h table, and the cockpit preview's values from
// the facts. Compiled at configure time with each gauge's resource_ids.h forced in (-include) and
// TABLES, X(module, folder) for every shipped module, from the list of modules.
#include <cstdio>

#include "gauges/bitmap_run.h"
#include "gauges/cockpit_lit.h"

namespace {

template <std::size_t N>
void print_bitmaps(const char* module, const resource_ids::BitmapRun (&runs)[N]) {
  std::printf("set(GAUGE_BITMAPS_%s", module);
  for (const resource_ids::BitmapRun& run : runs) {
    for (int i = 0; i < run.count; ++i) std::printf(" %d", run.id + i);
  }
  std::printf(")\n");
}

}  // namespace

int main() {
#define X(module, folder) print_bitmaps(#module, resource_ids::folder::module##_bitmaps);
  TABLES
#undef X
  std::printf("set(GAUGE_COCKPIT_VALUES");
  for (const gauge_facts::Lit& l : facts::COCKPIT_LIT) std::printf(" %u=%.17g", l.token, l.value);
  std::printf(")\n");
}
