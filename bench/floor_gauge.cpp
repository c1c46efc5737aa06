// The least a gauge module can be, the floor that `make bench` holds the shipped modules' code
// and data against: a background and one icon, one click area, the sound binding, built by the
// same module rule (exports, version resource, its own DllMain entry).
#include "frame/gauge.h"
#include "gauges/engine_warning/facts.h"
#include "gauges/throttle/facts.h"

namespace {

constexpr std::uint32_t BACKGROUND_ID = 100;
constexpr std::uint32_t LAMP_ID = 200;
// A lamp on engine 1's token and a click that sends the throttle's first event.
constexpr std::uint32_t LAMP_TOKEN = facts::engine_warning::engine_1.lamp_token.id;
constexpr std::uint32_t CLICK_EVENT = facts::throttle::CENTRE_UP.id;

// [host: before drawing the lamp] Frame 0 while the token reads 1.
FLOAT64 GAUGE_CALL lamp_value(ELEMENT_HEADER* element) {
  return frame::as_icon(element).source_var.value == 1.0 ? 0 : 1;
}

// [host: on a left click in the area]
std::int32_t GAUGE_CALL press(PIXPOINT*, std::uint32_t) {
  frame::trigger_key_event(CLICK_EVENT, 0);
  return 0;
}

constinit frame::Icon lamp = frame::icon(lamp,
                                         {.resource_id = LAMP_ID,
                                          .position = {0, 0},
                                          .image_flags = frame::LUMINOUS_IMAGE,
                                          .token = LAMP_TOKEN,
                                          .frame_count = 2,
                                          .value_callback = lamp_value},
                                         frame::end_of_chain);

constinit frame::StaticImage background = frame::static_image(
    background,
    {.resource_id = BACKGROUND_ID, .position = {0, 0}, .image_flags = frame::PLAIN_IMAGE},
    lamp.element());

constinit ELEMENT_HEADER* elements_list = background.element();

constinit auto mouse_rects = frame::mouse_list({
    frame::click_area({0, 0, 8, 8}, CURSOR_HAND, frame::SINGLE_CLICK, press),
});

}  // namespace

constinit GAUGEHDR frame::gauge_header =
    frame::header("floor_gauge", &elements_list, mouse_rects.data());

constinit const frame::ServicePlan frame::service_plan = {
    .binds_sound_library = true,
    .free_variables = {},
    .first_draw = nullptr,
};
