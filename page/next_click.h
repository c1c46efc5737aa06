// What the next click on a click area does, for the areas whose action follows their gauge's
// state: a fire handle's bottle button arms the bottle, sending nothing, and discharges it once
// armed. The overlay's label shows this for these areas, in place of what a click sent when the
// page tried every area at load, which was true only of the state then.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "gauges/gauge_facts.h"
#include "host/module/placement.h"

namespace host::web {

struct NextClick {
  std::string_view does;                   // "arm", "discharge"
  std::vector<gauge_facts::Event> events;  // what it sends, in order
};

// None for an area whose clicks do the same whatever the state. Asks the gauge for its state
// through the value callback that shows it, so it is the state of now, not of the last frame.
std::optional<NextClick> next_click(Placement& p, const MOUSERECT& area);

}  // namespace host::web
