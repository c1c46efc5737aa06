/*
 * Resolves an element's bitmap ids to pointers into the gauge's own art, so a plan holds good only
 * while those art entries exist.
 */
#include "host/module/element_plan.h"

namespace host {

const Sprite* sprite_by_id(const LoadedGauge& gauge, std::uint32_t id) {
  const Bitmap* b = find_bitmap(gauge, id);
  return b != nullptr && b->status == BitmapStatus::present ? &b->sprite : nullptr;
}

ElementPlan plan_element(const LoadedGauge& gauge, ELEMENT_HEADER& element) {
  ElementPlan plan;
  plan.element = &element;
  plan.kind = element.element_type;
  plan.resource_id = element.resource_id;
  if (plan.kind == ELEMENT_TYPE_ICON) plan.frame_count = icon_record(element).frame_count;
  plan.variables = element_variables(element);
  // A null is pushed too, so that index i stays frame i.
  for (std::uint32_t id : bitmap_ids(element)) plan.sprites.push_back(sprite_by_id(gauge, id));
  return plan;
}

}  // namespace host
