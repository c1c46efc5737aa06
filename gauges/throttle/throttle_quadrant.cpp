// The throttle quadrant: speed-brake lever, two thrust levers and flap lever on one panel face,
// with eleven click areas that each send one simulator event.
#include "frame/gauge.h"
#include "gauges/throttle/resource_ids.h"

namespace {

// Simulator tokens and events --------------------------------------------------------------------
constexpr std::uint32_t FLAP_LEVER_TOKEN = 328;
constexpr std::uint32_t SPEED_BRAKE_TOKEN = 325;
constexpr std::uint32_t LEFT_THRUST_TOKEN = 128;
constexpr std::uint32_t RIGHT_THRUST_TOKEN = 163;
constexpr std::uint32_t DEPLOY_WATCH_A_TOKEN = 60;  // both non-zero: speed brake deploys itself
constexpr std::uint32_t DEPLOY_WATCH_B_TOKEN = 324;
constexpr std::uint32_t SPEED_BRAKE_DEPLOY_EVENT = 65786;
constexpr std::uint32_t SPEED_BRAKE_DEPLOY_VALUE = 16384;

namespace bitmap = resource_ids::throttle;

// A thrust lever rises 215 pixels over 16384 units; exact as a double.
constexpr FLOAT64 THRUST_LEVER_SCALE = -215.0 / 16384.0;
static_assert(THRUST_LEVER_SCALE == -0.01312255859375);

// Refreshed at every pre-update, in this order; read only by the speed-brake lever.
constinit MODULE_VAR free_variables[] = {frame::module_var(DEPLOY_WATCH_A_TOKEN),
                                         frame::module_var(DEPLOY_WATCH_B_TOKEN)};
constinit MODULE_VAR& deploy_watch_a = free_variables[0];
constinit MODULE_VAR& deploy_watch_b = free_variables[1];

// Value callbacks --------------------------------------------------------------------------------
// [host: before drawing the lever, after refreshing its variable] Each test acts on the result
// left by the one before; a value no test catches is returned as it is.

FLOAT64 GAUGE_CALL flap_lever_value(ELEMENT_HEADER* element) {
  FLOAT64 result = frame::as_icon(element).source_var.value;
  if (result == 16384.0) result = 3;
  if (result > 10922.0) result = 2;
  if (result > 5461.0) result = 1;
  return result;
}

// While both watched variables are non-zero the lever deploys itself: every call sends the
// deploy event again and shows the frame the event's result shifts to (2 when taken).
FLOAT64 GAUGE_CALL speed_brake_lever_value(ELEMENT_HEADER* element) {
  const FLOAT64 value = frame::as_icon(element).source_var.value;
  FLOAT64 result = value;
  if (value > 16384.0) result = 2;
  if (result == 4800.0) result = 1;
  if (deploy_watch_b.value == 0.0) return result;
  if (deploy_watch_a.value == 0.0) return result;
  const std::int32_t taken =
      frame::trigger_key_event(SPEED_BRAKE_DEPLOY_EVENT, SPEED_BRAKE_DEPLOY_VALUE);
  return static_cast<FLOAT64>(static_cast<std::uint32_t>(taken) + 2u);
}

FLOAT64 GAUGE_CALL thrust_lever_x_value(ELEMENT_HEADER* element) {
  return frame::as_slider(element).source_var_x.value;
}

FLOAT64 GAUGE_CALL thrust_lever_y_value(ELEMENT_HEADER* element) {
  return frame::as_slider(element).source_var_y.value;
}

// Click functions --------------------------------------------------------------------------------
// [host: on a left press in the area, and again per repeat tick for repeating areas]

// The areas differ only in their event: each one's function hands its own arguments on, beside
// its event, to the one that sends, with a jump.
[[gnu::noinline]] std::int32_t FORWARDING_CALL send_with_zero(std::uint32_t event, PIXPOINT*,
                                                              std::uint32_t) {
  frame::trigger_key_event(event, 0);
  return 0;
}

template <std::uint32_t EVENT>
std::int32_t GAUGE_CALL send_event(PIXPOINT* point, std::uint32_t mouse_flags) {
  return send_with_zero(EVENT, point, mouse_flags);
}

// Element chain, leaf first: each element is drawn over the ones below it ----------------------

constinit frame::Icon speed_brake_lever = frame::icon(speed_brake_lever,
                                                      {.resource_id = bitmap::SPEED_BRAKE_LEVER,
                                                       .position = {5, 5},
                                                       .image_flags = frame::PLAIN_IMAGE,
                                                       .token = SPEED_BRAKE_TOKEN,
                                                       .frame_count = 3,
                                                       .value_callback = speed_brake_lever_value},
                                                      frame::end_of_chain);

constexpr frame::SliderFacts thrust_lever(std::uint32_t resource_id, PIXPOINT position,
                                          std::uint32_t token) {
  return {
      .resource_id = resource_id,
      .position = position,
      .image_flags = frame::PLAIN_IMAGE,
      .x = {.token = 0, .scale = 0.0, .value_callback = thrust_lever_x_value},
      .y = {.token = token, .scale = THRUST_LEVER_SCALE, .value_callback = thrust_lever_y_value}};
}

constinit frame::Slider right_thrust_lever = frame::slider(
    right_thrust_lever, thrust_lever(bitmap::RIGHT_THRUST_LEVER, {180, 302}, RIGHT_THRUST_TOKEN),
    speed_brake_lever.element());

constinit frame::Slider left_thrust_lever = frame::slider(
    left_thrust_lever, thrust_lever(bitmap::LEFT_THRUST_LEVER, {72, 302}, LEFT_THRUST_TOKEN),
    right_thrust_lever.element());

constinit frame::Icon flap_lever = frame::icon(flap_lever,
                                               {.resource_id = bitmap::FLAP_LEVER,
                                                .position = {285, 0},
                                                .image_flags = frame::PLAIN_IMAGE,
                                                .token = FLAP_LEVER_TOKEN,
                                                .frame_count = 4,
                                                .value_callback = flap_lever_value},
                                               left_thrust_lever.element());

constinit frame::StaticImage background = frame::static_image(
    background,
    {.resource_id = bitmap::BACKGROUND, .position = {0, 0}, .image_flags = frame::PLAIN_IMAGE},
    flap_lever.element());

constinit ELEMENT_HEADER* elements_list = background.element();

// Click areas, in list order: box (x, y, width, height), cursor, flags, event sent with 0 -------

constexpr CURSOR_TYPE UP = CURSOR_UPARROW;
constexpr CURSOR_TYPE DOWN = CURSOR_DOWNARROW;
constexpr std::uint32_t HELD = frame::REPEAT_WHILE_HELD;  // repeats while the button is held
constexpr std::uint32_t ONCE = frame::SINGLE_CLICK;

constinit auto mouse_rects = frame::mouse_list({
    // centre strip between the thrust slots
    frame::click_area({166, 93, 33, 121}, UP, HELD, send_event<65609>),
    frame::click_area({168, 213, 29, 184}, DOWN, HELD, send_event<65617>),
    // left thrust slot
    frame::click_area({110, 92, 46, 120}, UP, HELD, send_event<65964>),
    frame::click_area({109, 213, 45, 183}, DOWN, HELD, send_event<65966>),
    // right thrust slot
    frame::click_area({212, 91, 44, 121}, UP, HELD, send_event<65969>),
    frame::click_area({212, 213, 46, 178}, DOWN, HELD, send_event<65971>),
    // beside the speed-brake slot: top stop mark, letters S P D, bottom stop mark
    frame::click_area({4, 103, 32, 45}, UP, ONCE, send_event<66065>),
    frame::click_area({3, 171, 15, 45}, UP, ONCE, send_event<65853>),
    frame::click_area({6, 306, 32, 43}, DOWN, ONCE, send_event<66064>),
    // beside the flap slot: UP, DN
    frame::click_area({307, 123, 35, 34}, UP, ONCE, send_event<65759>),
    frame::click_area({301, 310, 41, 27}, DOWN, ONCE, send_event<65758>),
});

}  // namespace

constinit GAUGEHDR frame::gauge_header =
    frame::header("zep_k_throttle", &elements_list, mouse_rects.data());

constinit const frame::ServicePlan frame::service_plan = {
    .binds_sound_library = true,
    .free_variables = free_variables,
    .first_draw = nullptr,
};
