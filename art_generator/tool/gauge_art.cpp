/*
 * Builds a fixed table of gauges from GAUGE_ART_FOLDERS and looks gauges up in it by name. The
 * entries hold pointers to the drawing functions, so nothing is drawn until one is called.
 */
#include "gauge_art.h"

#include <array>
#include <stdexcept>
#include <string>

namespace art {
namespace {

#define X(gauge) GaugeArt{#gauge, &gauge##_modules, &gauge##_kit},
constexpr std::array GAUGES{GAUGE_ART_FOLDERS};
#undef X

}  // namespace

std::span<const GaugeArt> gauge_art() {
  return GAUGES;
}

const GaugeArt& gauge_art(std::string_view gauge) {
  std::string known;
  for (const GaugeArt& g : GAUGES) {
    if (g.gauge == gauge) return g;
    // Collects the names passed over, so a failed search can list them all.
    known += (known.empty() ? "" : ", ") + std::string(g.gauge);
  }
  throw std::runtime_error("no gauge '" + std::string(gauge) + "' draws art; the gauges: " + known);
}

std::vector<ModuleArt> all_module_art() {
  std::vector<ModuleArt> modules;
  for (const GaugeArt& g : GAUGES) {
    for (ModuleArt& m : g.modules()) modules.push_back(std::move(m));
  }
  return modules;
}

}  // namespace art
