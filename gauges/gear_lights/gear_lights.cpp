// Three landing gear lamps laid out as the legs stand: nose on top, left and right main below.
// Each shows unlit, in transit (red) or down (green) from its own token.
#include "frame/exact_value.h"
#include "frame/gauge.h"
#include "gauges/gear_lights/facts.h"
#include "gauges/gear_lights/resource_ids.h"

namespace {

namespace bitmap = resource_ids::gear_lights;
namespace gauge = facts::gear_lights;
constexpr std::uint64_t DOWN_VALUE = frame::exact_pattern(gauge::DOWN);

// [host: before drawing a lamp, after refreshing its variable] Exactly 16383 is down, anything
// above 100 in transit; smaller values pass through as the frame index (0 unlit).
FLOAT64 GAUGE_CALL gear_lamp_value(ELEMENT_HEADER* element) {
  const FLOAT64& value = frame::as_icon(element).source_var.value;
  if (frame::is_exactly(value, DOWN_VALUE)) return 2;  // and 2 is not above 100
  FLOAT64 result = value;
  if (result > 100.0) result = 1;
  return result;
}

constexpr frame::IconFacts lamp(std::uint32_t resource_id, gauge::Point position,
                                gauge::Token token) {
  return {.resource_id = resource_id,
          .position = {position.x, position.y},
          .image_flags = frame::LUMINOUS_IMAGE,
          .token = token.id,
          .frame_count = 3,
          .value_callback = gear_lamp_value};
}

// Element chain, leaf first. The side lamps come after the top lamp and overlap its lower end
// with their black (transparent) margins.
constinit frame::Icon right_lamp =
    frame::icon(right_lamp, lamp(bitmap::RIGHT_LAMP, gauge::RIGHT_LAMP_AT, gauge::RIGHT_LAMP),
                frame::end_of_chain);
constinit frame::Icon left_lamp =
    frame::icon(left_lamp, lamp(bitmap::LEFT_LAMP, gauge::LEFT_LAMP_AT, gauge::LEFT_LAMP),
                right_lamp.element());
constinit frame::Icon top_lamp = frame::icon(
    top_lamp, lamp(bitmap::TOP_LAMP, gauge::TOP_LAMP_AT, gauge::TOP_LAMP), left_lamp.element());
constinit frame::StaticImage background = frame::static_image(
    background,
    {.resource_id = bitmap::BACKGROUND, .position = {0, 0}, .image_flags = frame::PLAIN_IMAGE},
    top_lamp.element());

constinit ELEMENT_HEADER* elements_list = background.element();

constinit auto mouse_rects = frame::mouse_list_without_clicks();

}  // namespace

constinit GAUGEHDR frame::gauge_header =
    frame::header(gauge::MODULE.data(), &elements_list, mouse_rects.data());

constinit const frame::ServicePlan frame::service_plan = {
    .binds_sound_library = true,
    .free_variables = {},
    .first_draw = nullptr,
};
