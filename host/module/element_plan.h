// What a frame needs of one element besides its record, looked up once when the gauge is placed:
// the variable records the host refreshes and the sprite of every frame, so that a frame finds
// them without a search. The record's own fields (position, flags, callbacks, tokens) are still
// read at every frame; a record that no longer matches its plan (another kind, resource or frame
// count) is planned again.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/host_interface.h"
#include "host/drawing/sprite.h"
#include "host/module/module.h"
#include "host/module/records.h"

namespace host {

struct ElementPlan {
  ELEMENT_HEADER* element = nullptr;
  std::uint32_t kind = 0;
  std::uint32_t resource_id = 0;
  std::uint32_t frame_count = 0;  // icons
  ElementVariables variables;
  std::vector<const Sprite*> sprites;  // by frame; null: no bitmap to draw
};

ElementPlan plan_element(const LoadedGauge& gauge, ELEMENT_HEADER& element);

inline bool plan_matches(const ElementPlan& plan, const ELEMENT_HEADER& element) {
  return plan.element == &element && plan.kind == element.element_type &&
         plan.resource_id == element.resource_id &&
         (plan.kind != ELEMENT_TYPE_ICON ||
          plan.frame_count == reinterpret_cast<const ELEMENT_ICON&>(element).frame_count);
}

// The gauge's sprite of a bitmap id, or null when it has none to draw.
const Sprite* sprite_by_id(const LoadedGauge& gauge, std::uint32_t id);

// The sprite of frame `frame` (0 for a static image or slider), or null when it has no bitmap.
inline const Sprite* planned_sprite(const LoadedGauge& gauge, const ElementPlan& plan,
                                    std::uint32_t frame) {
  if (frame < plan.sprites.size()) [[likely]]
    return plan.sprites[frame];
  // The plan holds sprites for at most MAX_ICON_FRAMES frames; a later frame is looked up among
  // the gauge's bitmaps by its id, resource_id + frame.
  return sprite_by_id(gauge, plan.resource_id + frame);
}

}  // namespace host
