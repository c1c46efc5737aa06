// One placement of a gauge on a panel: its life through the service callback, its frames, its
// mouse. Placements of one gauge share the module and its records, as in the simulator; each has
// its own life and its own view of what it showed last.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "host/drawing/image.h"
#include "host/module/element_plan.h"
#include "host/module/module.h"

namespace host {

// What one element showed in the last frame.
struct ElementView {
  const Sprite* sprite = nullptr;  // null: the element draws nothing this frame
  std::optional<std::uint32_t>
      frame;  // icons: the frame the value named, whether or not it has a bitmap
  std::optional<std::int32_t> dx;  // sliders: the offset on each axis
  std::optional<std::int32_t> dy;
  long long x = 0;  // where the sprite goes
  long long y = 0;
  bool transparent = false;
};

struct Placement {
  LoadedGauge* gauge = nullptr;
  CallShield shield;
  std::vector<ElementView> views;   // one per chain element, after the first frame
  std::vector<ElementPlan> plans;   // one per chain element, made at the first frame
  const MOUSERECT* held = nullptr;  // the rectangle a press went to, while the button is down
  PIXPOINT held_at{};
  bool alive = false;
  // Told of every click function call: the rectangle's number in the mouse list (from 1), the
  // flags it was given and what it returned. May be empty.
  std::function<void(std::size_t rectangle, std::uint32_t flags, std::int32_t result)> on_click;
};

Placement make_placement(LoadedGauge& gauge, const CallShield& shield);

// Pre-initialize (4). Before anything else of the placement.
void begin_life(Placement& p);
// One frame: a repeat tick when a repeating rectangle is held, then pre-update (6), the refresh of
// every element variable whose token is not 0 (through lookup_var), the value callbacks in chain
// order, then pre-draw (10).
void run_frame(Placement& p);
// Pre-kill (12), once.
void end_life(Placement& p);

// The steps a frame is made of, for callers that take one apart (the checks): one stage of the
// service callback; the refresh of every element variable whose token is not 0, through
// lookup_var; one value callback of the element at `index` of the chain.
void serve_stage(Placement& p, std::int32_t code);
void refresh_variables(Placement& p);
double call_value_callback(Placement& p, const ValueCallback& callback);

// The last frame drawn: the chain from the root, each element over the ones before it, clipped
// to the gauge's extent. Pixels nothing was drawn on are NOTHING.
Image draw(const Placement& p);
void draw_onto(const Placement& p, Image& canvas);

// The first child rectangle in list order whose box holds the point, whatever its flags; or null.
const MOUSERECT* rectangle_at(const LoadedGauge& gauge, PIXPOINT point);
// The first child rectangle in list order whose box holds the point and whose flags name the
// action; or null.
const MOUSERECT* rectangle_for(const LoadedGauge& gauge, PIXPOINT point, std::uint32_t action);
// The cursor shown over the point: its rectangle's, or CURSOR_NONE.
std::int32_t cursor_at(const LoadedGauge& gauge, PIXPOINT point);

// A left press: calls the click function of the rectangle it lands on with the point (relative to
// the gauge) and MOUSE_LEFTSINGLE. Returns whether a rectangle took it. The button stays down
// until release().
bool press(Placement& p, PIXPOINT point);
// While held over a MOUSE_DOWN_REPEAT rectangle: calls it again, flags MOUSE_LEFTSINGLE |
// MOUSE_DOWN_REPEAT. run_frame() calls this itself.
void repeat_tick(Placement& p);
void release(Placement& p);

}  // namespace host
