// What the cockpit preview sets, from every gauge's facts: levers forward, flaps 1, the speed
// brake stowed, the gear down, both warning lamps lit; and the clicks it makes.
#pragma once

#include <array>
#include <cstddef>

#include "gauges/engine_warning/facts.h"
#include "gauges/gear_lights/facts.h"
#include "gauges/throttle/facts.h"

namespace facts {

inline constexpr auto COCKPIT_LIT = [] {
  constexpr std::size_t n = throttle::COCKPIT_LIT.size() + gear_lights::COCKPIT_LIT.size() +
                            engine_warning::COCKPIT_LIT.size();
  std::array<gauge_facts::Lit, n> all{};
  std::size_t at = 0;
  for (const gauge_facts::Lit& l : throttle::COCKPIT_LIT) all[at++] = l;
  for (const gauge_facts::Lit& l : gear_lights::COCKPIT_LIT) all[at++] = l;
  for (const gauge_facts::Lit& l : engine_warning::COCKPIT_LIT) all[at++] = l;
  return all;
}();

// Then, after a frame, a click on the left fire handle (it pulls) and on the right bottle (it
// arms), at points of the sample panel.
struct PanelClick {
  int x;
  int y;
};
inline constexpr std::array<PanelClick, 2> COCKPIT_CLICKS{{{38, 25}, {518, 70}}};

}  // namespace facts
