// What differs between the two engines' warning lamps; the design is one (warning_lamp.cpp),
// built once per engine with the table that WARNING_ENGINE names.
#pragma once

#include <cstdint>

#include "gauges/engine_warning/resource_ids.h"

namespace engine_warning {

struct EngineFacts {
  const char* gauge_name;
  std::uint32_t background_id;  // all black: the panel shows through
  std::uint32_t lamp_id;        // frame 0 the lit lamp; frame 1 has no bitmap and draws nothing
  std::uint32_t lamp_token;
};

inline constexpr EngineFacts engine_1 = {
    .gauge_name = "zep_k_engwarn1_center",
    .background_id = resource_ids::engine_warning::ENGINE_1_BACKGROUND,
    .lamp_id = resource_ids::engine_warning::ENGINE_1_LAMP,
    .lamp_token = 564,
};

inline constexpr EngineFacts engine_2 = {
    .gauge_name = "zep_k_engwarn2_center",
    .background_id = resource_ids::engine_warning::ENGINE_2_BACKGROUND,
    .lamp_id = resource_ids::engine_warning::ENGINE_2_LAMP,
    .lamp_token = 574,
};

}  // namespace engine_warning
