/*
 * Drives one placed gauge through its life: pre-initialize, frames, mouse clicks and pre-kill. A
 * frame refreshes the module's variables, runs the value callbacks and leaves the result in the
 * placement's views, which drawing later reads without calling the module. Calls to module
 * functions run inside call_module, which turns a fault or a convention breach into a HostError
 * naming the call. A press is kept in the placement, so that following frames can repeat it until
 * it is released.
 */
#include "host/module/placement.h"

#include "host/drawing/compositor.h"
#include "host/module/element_rules.h"
#include "host/module/host_session.h"

namespace host {
namespace {

const char* service_name(std::int32_t code) {
  switch (code) {
    case PANEL_SERVICE_PRE_INITIALIZE:
      return "pre-initialize";
    case PANEL_SERVICE_PRE_UPDATE:
      return "pre-update";
    case PANEL_SERVICE_PRE_DRAW:
      return "pre-draw";
    case PANEL_SERVICE_PRE_KILL:
      return "pre-kill";
    default:
      return "service";
  }
}

std::string service_call_name(std::int32_t code) {
  return std::string("service callback at ") + service_name(code) + " (" + std::to_string(code) +
         ")";
}

void serve(Placement& p, std::int32_t code) {
  GAUGEHDR* header = p.gauge->header;
  // The pointer is read once, so the function tested for null is the one called.
  PGAUGE_CALLBACK callback = header->gauge_callback;
  if (callback == nullptr) return;
  call_module(
      p.shield, p.gauge->path, [code] { return service_call_name(code); },
      [&] { call_service(callback, header, code, 0); });
}

// The call into the module a frame is making, kept up to date at the cost of a few stores and
// named only when it faults.
struct CallInFrame {
  std::int32_t service = 0;  // a service code; 0 while a value callback runs
  std::size_t element = 0;
  const char* axis = "";
};

std::string name_of(const Placement& p, const CallInFrame& call) {
  // A nonzero service code takes precedence; otherwise the element index and axis name the
  // callback. The index counts from 0 and the report from 1.
  if (call.service != 0) return service_call_name(call.service);
  return std::string(call.axis) + "value callback of " +
         describe_element(call.element + 1, *p.gauge->chain.elements[call.element]);
}

// Only when a record no longer matches its plan: a module rewrote it.
[[gnu::cold]] void plan_again(const LoadedGauge& g, ELEMENT_HEADER& e, ElementPlan& plan) {
  plan = plan_element(g, e);
}

// The sprite of a frame of `e`, from its plan, once the plan is checked against the record as it
// is now: a value callback may have rewritten it.
[[gnu::always_inline]] inline const Sprite* sprite_of(const LoadedGauge& g, ELEMENT_HEADER& e,
                                                      ElementPlan& plan, std::uint32_t frame) {
  if (!plan_matches(plan, e)) [[unlikely]]
    plan_again(g, e, plan);
  return planned_sprite(g, plan, frame);
}

// One element's part of a frame, inside the frame's shielded call.
void evaluate(const LoadedGauge& g, std::size_t index, ElementPlan& plan, CallInFrame& now,
              ElementView& view) {
  ELEMENT_HEADER& e = *g.chain.elements[index];
  // Cleared first, so that an element that leaves the switch early keeps nothing from the frame
  // before.
  view = {};
  view.x = e.position.x;
  view.y = e.position.y;
  view.transparent = (e.image_flags & IMAGE_USE_TRANSPARENCY) != 0;
  switch (e.element_type) {
    case ELEMENT_TYPE_STATIC_IMAGE:
      view.sprite = sprite_of(g, e, plan, 0);
      break;
    case ELEMENT_TYPE_ICON: {
      const PELEMENT_VALUE_CALLBACK callback = icon_record(e).value_callback;
      if (callback == nullptr) break;
      // Set before the call, because a fault inside it is named from this record.
      now = {0, index, ""};
      const double value = call_value(callback, &e);
      const std::optional<std::uint32_t> frame = icon_frame(value, icon_record(e).frame_count);
      view.frame = frame;
      // A value that gives no frame leaves the sprite unset, and drawing skips the element.
      if (frame) view.sprite = sprite_of(g, e, plan, *frame);
      break;
    }
    case ELEMENT_TYPE_SLIDER: {
      ELEMENT_SLIDER& slider = slider_record(e);
      // Both pointers are read before either call, so the x callback cannot change which y
      // callback runs in this frame by rewriting its record.
      const PELEMENT_VALUE_CALLBACK x = slider.value_callback_x;
      const PELEMENT_VALUE_CALLBACK y = slider.value_callback_y;
      if (x == nullptr || y == nullptr) break;
      now = {0, index, "x "};
      const double x_value = call_value(x, &e);
      const std::optional<std::int32_t> dx = axis_offset(x_value, slider.scale_x);
      now = {0, index, "y "};
      const double y_value = call_value(y, &e);
      const std::optional<std::int32_t> dy = axis_offset(y_value, slider.scale_y);
      view.dx = dx;
      view.dy = dy;
      // The slider is drawn only when both axes give an offset. At position (10, 20) with offsets
      // 5 and -3 it is drawn at (15, 17).
      if (dx && dy) {
        view.sprite = sprite_of(g, e, plan, 0);
        view.x += *dx;
        view.y += *dy;
      }
      break;
    }
    default:
      break;
  }
}

// Between pre-update and pre-draw: the refresh of the element variables, then every element's
// value callbacks, in chain order. Once the plans are made, nothing here allocates or searches.
void update_elements(Placement& p, CallInFrame& now) {
  const LoadedGauge& g = *p.gauge;
  ELEMENT_HEADER* const* chain = g.chain.elements.data();
  const std::size_t n = g.chain.elements.size();
  // Sized before the pointers below are taken, since a resize may move the storage. Later frames
  // with the same element count keep it.
  if (p.plans.size() != n) p.plans.resize(n);
  if (p.views.size() != n) p.views.resize(n);
  ElementPlan* plans = p.plans.data();
  PANELS* panels = host_panels();
  // A pass of its own, so that every variable is refreshed before the first value callback reads
  // one.
  for (std::size_t i = 0; i < n; ++i) {
    // Checked before the variables are used, because they come from the plan and must belong to
    // the record as it is now.
    if (!plan_matches(plans[i], *chain[i])) [[unlikely]]
      plan_again(g, *chain[i], plans[i]);
    for (MODULE_VAR* var : plans[i].variables) {
      if (var->id != 0) panels->lookup_var(var);
    }
  }
  ElementView* views = p.views.data();
  for (std::size_t i = 0; i < n; ++i) evaluate(g, i, plans[i], now, views[i]);
}

bool holds(const PIXRECT& box, PIXPOINT point) {
  // Columns x to x + w - 1, rows y to y + h - 1; 64-bit so that no box can overflow.
  const long long px = point.x;
  const long long py = point.y;
  // The far edges are outside: a box at x 10 of width 5 holds columns 10 to 14. A width or height
  // of zero or less holds no point.
  return px >= box.x && py >= box.y && px < static_cast<long long>(box.x) + box.width &&
         py < static_cast<long long>(box.y) + box.height;
}

void click(Placement& p, const MOUSERECT& rect, std::uint32_t flags) {
  PMOUSE_FUNCTION function = rect.mouse_function;
  // The module is given the address of a copy, so whatever it writes there leaves held_at as it
  // was for the next repeat.
  PIXPOINT point = p.held_at;
  // Rectangles are numbered from 1 in record order. The search has no end test, so rect must be
  // one of this gauge's own records.
  std::size_t number = 1;
  while (p.gauge->mouse.records[number - 1] != &rect) ++number;
  std::int32_t result = 0;
  const auto name = [number] {
    return "click function of mouse rectangle " + std::to_string(number);
  };
  call_module(p.shield, p.gauge->path, name, [&] { result = call_click(function, &point, flags); });
  // Reached only when the call returned normally; a fault has already thrown.
  if (p.on_click) p.on_click(number, flags, result);
}

}  // namespace

Placement make_placement(LoadedGauge& gauge, const CallShield& shield) {
  Placement p;
  p.gauge = &gauge;
  p.shield = shield;
  return p;
}

void begin_life(Placement& p) {
  // Set before the call, so that end_life still sends pre-kill if pre-initialize throws.
  p.alive = true;
  serve(p, PANEL_SERVICE_PRE_INITIALIZE);
}

void run_frame(Placement& p) {
  // A held repeat click comes first and in a shielded call of its own. The frame's callbacks thus
  // see its effect, and if it throws, the frame is not run.
  repeat_tick(p);
  GAUGEHDR* header = p.gauge->header;
  PGAUGE_CALLBACK service = header->gauge_callback;
  CallInFrame now;
  // The frame's calls in one pass through the shield; a fault names the call it happened in.
  call_module(
      p.shield, p.gauge->path, [&] { return name_of(p, now); },
      [&] {
        if (service != nullptr) {
          // The remaining members take their defaults; the nonzero service code is what name_of
          // goes by.
          now = {PANEL_SERVICE_PRE_UPDATE};
          call_service(service, header, PANEL_SERVICE_PRE_UPDATE, 0);
        }
        update_elements(p, now);
        if (service != nullptr) {
          now = {PANEL_SERVICE_PRE_DRAW};
          call_service(service, header, PANEL_SERVICE_PRE_DRAW, 0);
        }
      });
}

void end_life(Placement& p) {
  if (!p.alive) return;
  // Cleared before the call, so that a second end_life does nothing even when pre-kill throws.
  p.alive = false;
  serve(p, PANEL_SERVICE_PRE_KILL);
}

void draw_onto(const Placement& p, Image& canvas) {
  // Views follow the chain, so later elements are drawn over earlier ones.
  for (const ElementView& v : p.views) {
    if (v.sprite != nullptr) draw_sprite(canvas, *v.sprite, v.x, v.y, v.transparent);
  }
}

Image draw(const Placement& p) {
  Image canvas(p.gauge->width, p.gauge->height);
  draw_onto(p, canvas);
  return canvas;
}

const MOUSERECT* rectangle_at(const LoadedGauge& gauge, PIXPOINT point) {
  // The first match in record order wins where boxes overlap. Neither the flags nor the function
  // is looked at, so a rectangle can set the cursor without taking clicks.
  for (const MOUSERECT* r : gauge.mouse.records) {
    if (r->rect_type == MOUSE_RECT_CHILD && holds(r->relative_box, point)) return r;
  }
  return nullptr;
}

const MOUSERECT* rectangle_for(const LoadedGauge& gauge, PIXPOINT point, std::uint32_t action) {
  for (const MOUSERECT* r : gauge.mouse.records) {
    // Every bit of action must be set in the flags. A rectangle that fails this is passed over,
    // and one behind it may take the click.
    if (r->rect_type == MOUSE_RECT_CHILD && (r->mouse_flags & action) == action &&
        r->mouse_function != nullptr && holds(r->relative_box, point)) {
      return r;
    }
  }
  return nullptr;
}

std::int32_t cursor_at(const LoadedGauge& gauge, PIXPOINT point) {
  const MOUSERECT* r = rectangle_at(gauge, point);
  return r != nullptr ? r->cursor : CURSOR_NONE;
}

bool press(Placement& p, PIXPOINT point) {
  // Drops any earlier hold first, so that a press that hits nothing leaves nothing to repeat.
  release(p);
  const MOUSERECT* rect = rectangle_for(*p.gauge, point, MOUSE_LEFTSINGLE);
  if (rect == nullptr) return false;
  p.held = rect;
  // Set before the click, which reads its point from here, as do the repeats.
  p.held_at = point;
  click(p, *rect, MOUSE_LEFTSINGLE);
  return true;
}

void repeat_tick(Placement& p) {
  if (p.held != nullptr && (p.held->mouse_flags & MOUSE_DOWN_REPEAT) != 0) {
    // Repeats go to the rectangle and point of the press, with the repeat flag added so that the
    // module can tell them from the first click.
    click(p, *p.held, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT);
  }
}

void release(Placement& p) {
  // Only ends the repeats; the module is not called.
  p.held = nullptr;
}

void serve_stage(Placement& p, std::int32_t code) {
  serve(p, code);
}

void refresh_variables(Placement& p) {
  // Goes through the records rather than the plans, so it needs no frame to have run before.
  // Variables with id 0 are skipped, as in a frame.
  for (ELEMENT_HEADER* e : p.gauge->chain.elements) {
    for (MODULE_VAR* var : element_variables(*e)) {
      if (var->id != 0) host_panels()->lookup_var(var);
    }
  }
}

double call_value_callback(Placement& p, const ValueCallback& callback) {
  double value = 0.0;
  // Service code 0 makes name_of report a fault by element and axis.
  const CallInFrame now = {0, callback.element, callback.axis};
  call_module(
      p.shield, p.gauge->path, [&] { return name_of(p, now); },
      [&] { value = call_value(callback.fn, p.gauge->chain.elements[callback.element]); });
  // Reached only when the callback returned normally, so the initial 0.0 is never handed back for
  // a failed call.
  return value;
}

}  // namespace host
