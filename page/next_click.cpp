/*
 * Matches the gauge's name and the area's box against the facts of the left and right engine, then
 * runs the value callback of the element that shows the bottle icon and turns its result into the
 * answer.
 */
#include "page/next_click.h"

#include "gauges/engine_fire/facts.h"
#include "host/module/records.h"

namespace host::web {
namespace {

namespace fire = facts::engine_fire;

// The bottle icon's lit frame: the state a click discharges from; any other arms.
constexpr double ARMED = 1;

bool is_box(const PIXRECT& box, const gauge_facts::Area& a) {
  return box.x == a.x && box.y == a.y && box.width == a.width && box.height == a.height;
}

}  // namespace

std::optional<NextClick> next_click(Placement& p, const MOUSERECT& area) {
  for (const fire::EngineFacts* engine : {&fire::left_engine, &fire::right_engine}) {
    if (p.gauge->name != engine->gauge_name || !is_box(area.relative_box, fire::BOTTLE_CLICK)) {
      continue;
    }
    for (const ValueCallback& v : value_callbacks(p.gauge->chain.elements)) {
      if (p.gauge->chain.elements[v.element]->resource_id != fire::BOTTLE_ICON_ID) continue;
      // The callback runs at this moment; a result of exactly 1 means discharge, and 0 or another
      // value means arm.
      if (call_value_callback(p, v) == ARMED) return NextClick{"discharge", {engine->bottle_event}};
      return NextClick{"arm", {}};
    }
  }
  return std::nullopt;
}

}  // namespace host::web
