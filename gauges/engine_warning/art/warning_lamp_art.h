// The engine warning lamps: one design, a table of what differs per engine.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "gauges/engine_warning/facts.h"
#include "module_art.h"

namespace art {

struct WarningEngine {
  std::string_view module;
  std::uint16_t background_id;
  std::uint16_t lamp_id;  // frame 0, lit; frame 1 has no bitmap and so draws nothing
};

inline constexpr std::array<WarningEngine, 2> WARNING_ENGINES{{
    {facts::engine_warning::engine_1.gauge_name, resource_ids::engine_warning::ENGINE_1_BACKGROUND,
     resource_ids::engine_warning::ENGINE_1_LAMP},
    {facts::engine_warning::engine_2.gauge_name, resource_ids::engine_warning::ENGINE_2_BACKGROUND,
     resource_ids::engine_warning::ENGINE_2_LAMP},
}};

ModuleArt warning_lamp_art(const WarningEngine& engine);
// The lens as it looks unlit, where the gauge draws it lit; black at the corners it leaves.
Canvas warning_lamp_unlit();

}  // namespace art
