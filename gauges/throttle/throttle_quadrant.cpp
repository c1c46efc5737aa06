// The throttle quadrant: speed-brake lever, two thrust levers and flap lever on one panel face,
// with eleven click areas that each send one simulator event.
#include <utility>

#include "frame/gauge.h"
#include "gauges/throttle/facts.h"
#include "gauges/throttle/resource_ids.h"

namespace {

namespace gauge = facts::throttle;
namespace bitmap = resource_ids::throttle;

// A thrust lever rises 215 pixels over 16384 units; exact as a double.
constexpr FLOAT64 THRUST_LEVER_SCALE = -gauge::THRUST_TRAVEL / gauge::FULL;
static_assert(THRUST_LEVER_SCALE == -0.01312255859375);

// Refreshed at every pre-update, in this order; read only by the speed-brake lever.
constinit MODULE_VAR free_variables[] = {frame::module_var(gauge::DEPLOY_WATCH_A.id),
                                         frame::module_var(gauge::DEPLOY_WATCH_B.id)};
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
  const std::int32_t taken = frame::trigger_key_event(
      gauge::SPEED_BRAKE_DEPLOY.id, static_cast<std::uint32_t>(gauge::SPEED_BRAKE_DEPLOY_VALUE));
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

// The areas differ only in the event they send: each area's click function adds its own event
// and passes its arguments on to send_with_zero with a jump, so the sending code exists once.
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

constinit frame::Icon speed_brake_lever =
    frame::icon(speed_brake_lever,
                {.resource_id = bitmap::SPEED_BRAKE_LEVER,
                 .position = {gauge::SPEED_BRAKE_AT.x, gauge::SPEED_BRAKE_AT.y},
                 .image_flags = frame::PLAIN_IMAGE,
                 .token = gauge::SPEED_BRAKE.id,
                 .frame_count = 3,
                 .value_callback = speed_brake_lever_value},
                frame::end_of_chain);

constexpr frame::SliderFacts thrust_lever(std::uint32_t resource_id, gauge::Point position,
                                          std::uint32_t token) {
  return {
      .resource_id = resource_id,
      .position = {position.x, position.y},
      .image_flags = frame::PLAIN_IMAGE,
      .x = {.token = 0, .scale = 0.0, .value_callback = thrust_lever_x_value},
      .y = {.token = token, .scale = THRUST_LEVER_SCALE, .value_callback = thrust_lever_y_value}};
}

constinit frame::Slider right_thrust_lever = frame::slider(
    right_thrust_lever,
    thrust_lever(bitmap::RIGHT_THRUST_LEVER, gauge::RIGHT_THRUST_AT, gauge::RIGHT_THRUST.id),
    speed_brake_lever.element());

constinit frame::Slider left_thrust_lever = frame::slider(
    left_thrust_lever,
    thrust_lever(bitmap::LEFT_THRUST_LEVER, gauge::LEFT_THRUST_AT, gauge::LEFT_THRUST.id),
    right_thrust_lever.element());

constinit frame::Icon flap_lever =
    frame::icon(flap_lever,
                {.resource_id = bitmap::FLAP_LEVER,
                 .position = {gauge::FLAP_LEVER_AT.x, gauge::FLAP_LEVER_AT.y},
                 .image_flags = frame::PLAIN_IMAGE,
                 .token = gauge::FLAP_LEVER.id,
                 .frame_count = 4,
                 .value_callback = flap_lever_value},
                left_thrust_lever.element());

constinit frame::StaticImage background = frame::static_image(
    background,
    {.resource_id = bitmap::BACKGROUND, .position = {0, 0}, .image_flags = frame::PLAIN_IMAGE},
    flap_lever.element());

constinit ELEMENT_HEADER* elements_list = background.element();

// Click areas, in the facts' order -------------------------------------------------------------

template <std::size_t N>
constexpr MOUSERECT click_area() {
  constexpr gauge::ClickArea a = gauge::CLICK_AREAS[N];
  return frame::click_area(
      {a.area.x, a.area.y, a.area.width, a.area.height}, a.up ? CURSOR_UPARROW : CURSOR_DOWNARROW,
      a.held ? frame::REPEAT_WHILE_HELD : frame::SINGLE_CLICK, send_event<a.event.id>);
}

template <std::size_t... N>
constexpr auto mouse_list(std::index_sequence<N...>) {
  const MOUSERECT areas[] = {click_area<N>()...};
  return frame::mouse_list(areas);
}

constinit auto mouse_rects = mouse_list(std::make_index_sequence<gauge::CLICK_AREAS.size()>());

}  // namespace

constinit GAUGEHDR frame::gauge_header =
    frame::header(gauge::MODULE.data(), &elements_list, mouse_rects.data());

constinit const frame::ServicePlan frame::service_plan = {
    .binds_sound_library = true,
    .free_variables = free_variables,
    .first_draw = nullptr,
};
