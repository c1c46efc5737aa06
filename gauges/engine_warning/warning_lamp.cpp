// An engine's amber warning lamp, lit only while its token reads exactly 1.
#include "frame/exact_value.h"
#include "frame/gauge.h"
#include "gauges/engine_warning/facts.h"

namespace {

namespace gauge = facts::engine_warning;
constexpr const gauge::EngineFacts& engine = gauge::WARNING_ENGINE;

// The frame numbers run opposite to the token: a reading of 1 selects frame 0, a reading of 0
// selects frame 1, so the value cannot be passed through as the index.
constexpr FLOAT64 LIT_FRAME = 0;
constexpr FLOAT64 DARK_FRAME = 1;  // no bitmap: nothing is drawn
constexpr std::uint64_t LIT_VALUE = frame::exact_pattern(gauge::LIT);

// [host: before drawing the lamp, after refreshing its variable] No tolerance: 0.999 is dark.
FLOAT64 GAUGE_CALL warning_lamp_value(ELEMENT_HEADER* element) {
  // Every value other than LIT, such as 0 or 2, also falls to the dark frame.
  return frame::is_exactly(frame::as_icon(element).source_var.value, LIT_VALUE) ? LIT_FRAME
                                                                                : DARK_FRAME;
}

// The token here supplies the source_var that the callback reads. The frame count is 2 although
// the lamp has one bitmap, so that DARK_FRAME is a valid index.
constinit frame::Icon lamp = frame::icon(lamp,
                                         {.resource_id = engine.lamp_id,
                                          .position = {gauge::LAMP_AT.x, gauge::LAMP_AT.y},
                                          .image_flags = frame::LUMINOUS_IMAGE,
                                          .token = engine.lamp_token.id,
                                          .frame_count = 2,
                                          .value_callback = warning_lamp_value},
                                         frame::end_of_chain);

// Defined after the lamp because it links to the lamp's element; the list then starts here.
constinit frame::StaticImage background = frame::static_image(
    background,
    {.resource_id = engine.background_id, .position = {0, 0}, .image_flags = frame::PLAIN_IMAGE},
    lamp.element());

constinit ELEMENT_HEADER* elements_list = background.element();

constinit auto mouse_rects = frame::mouse_list_without_clicks();

}  // namespace

constinit GAUGEHDR frame::gauge_header =
    frame::header(engine.gauge_name, &elements_list, mouse_rects.data());

// No first-draw callback: the lamp keeps no state between draws.
constinit const frame::ServicePlan frame::service_plan = {
    .binds_sound_library = true,
    .free_variables = {},
    .first_draw = nullptr,
};
