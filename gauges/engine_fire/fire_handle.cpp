// An engine's fire handle and its extinguisher bottle button. A click pulls the handle or pushes
// it back, arms or discharges the bottle; two module-wide states, shown as two lit plates, and
// two simulator events of the engine. Event results are not errors: they fold into bottle state.
#include "frame/gauge.h"
#include "gauges/engine_fire/facts.h"

namespace {

namespace gauge = facts::engine_fire;
constexpr const gauge::EngineFacts& engine = gauge::FIRE_ENGINE;

// Module state: zero at load, cleared again at the first pre-draw, shared by every placement.
constinit std::int32_t handle_state = 0;  // 0 home, 1 pulled
constinit std::int32_t bottle_state = 0;  // 0 not armed, 1 armed; other values after failed events

std::int32_t wrapping_sum(std::int32_t a, std::int32_t b, std::int32_t c) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b) +
                                   static_cast<std::uint32_t>(c));
}

// Click functions --------------------------------------------------------------------------------
// [host: once per left click in the area]

std::int32_t GAUGE_CALL handle_click(PIXPOINT*, std::uint32_t) {
  handle_state = handle_state == 1 ? 0 : 1;
  if (handle_state == 1) {  // pull: arms the bottle when the host takes both events
    const std::int32_t bottle_result = frame::trigger_key_event(engine.bottle_event.id, 0);
    const std::int32_t handle_result = frame::trigger_key_event(engine.handle_event.id, 1);
    bottle_state = wrapping_sum(bottle_result, handle_result, 1);
  } else if (bottle_state == 0) {  // push back; with the bottle armed, nothing is sent
    frame::trigger_key_event(engine.handle_event.id, 0);
    frame::trigger_key_event(engine.bottle_event.id, 0);
  }
  return 0;
}

std::int32_t GAUGE_CALL bottle_click(PIXPOINT*, std::uint32_t) {
  if (bottle_state == 1) {  // discharge
    bottle_state = frame::trigger_key_event(engine.bottle_event.id, 0);
  } else {  // arm
    bottle_state = 1;
  }
  if (bottle_state == 0) handle_state = 0;  // a discharge the host takes sends the handle home
  return 0;
}

// Value callbacks: the states are the frame indices --------------------------------------------
// [host: before drawing the icon]

FLOAT64 GAUGE_CALL handle_icon_value(ELEMENT_HEADER*) {
  return handle_state;
}
FLOAT64 GAUGE_CALL bottle_icon_value(ELEMENT_HEADER*) {
  return bottle_state;
}

// [service callback: the first pre-draw of the module's life]
void clear_states() {
  handle_state = 0;
  bottle_state = 0;
}

// Element chain, leaf first ----------------------------------------------------------------------

constinit frame::Icon bottle_icon =
    frame::icon(bottle_icon,
                {.resource_id = gauge::BOTTLE_ICON_ID,
                 .position = {gauge::BOTTLE_AT.x, gauge::BOTTLE_AT.y},
                 .image_flags = frame::LUMINOUS_IMAGE,
                 .token = 0,
                 .frame_count = 2,
                 .value_callback = bottle_icon_value},
                frame::end_of_chain);

constinit frame::Icon handle_icon =
    frame::icon(handle_icon,
                {.resource_id = engine.handle_icon_id,
                 .position = {gauge::HANDLE_AT.x, gauge::HANDLE_AT.y},
                 .image_flags = frame::LUMINOUS_IMAGE,
                 .token = engine.handle_token.id,
                 .frame_count = 2,
                 .value_callback = handle_icon_value},
                bottle_icon.element());

constinit frame::StaticImage background = frame::static_image(
    background,
    {.resource_id = engine.background_id, .position = {0, 0}, .image_flags = frame::PLAIN_IMAGE},
    handle_icon.element());

constinit ELEMENT_HEADER* elements_list = background.element();

constexpr PIXRECT box(gauge::Area a) {
  return {a.x, a.y, a.width, a.height};
}

constinit auto mouse_rects = frame::mouse_list({
    frame::click_area(box(gauge::HANDLE_CLICK), CURSOR_HAND, frame::SINGLE_CLICK, handle_click),
    frame::click_area(box(gauge::BOTTLE_CLICK), CURSOR_HAND, frame::SINGLE_CLICK, bottle_click),
});

}  // namespace

constinit GAUGEHDR frame::gauge_header =
    frame::header(engine.gauge_name, &elements_list, mouse_rects.data());

constinit const frame::ServicePlan frame::service_plan = {
    .binds_sound_library = engine.binds_sound_library,
    .free_variables = {},
    .first_draw = clear_states,
};
