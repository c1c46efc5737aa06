// The engine warning lamps: one design, a table of what differs per engine.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "module_art.h"

namespace art {

struct WarningEngine {
  std::string_view module;
  std::uint16_t background_id;
  std::uint16_t lamp_id;  // frame 0, lit; frame 1 has no bitmap and so draws nothing
};

inline constexpr std::array<WarningEngine, 2> WARNING_ENGINES{{
    {"zep_k_engwarn1_center", 0x1100, 0x1300},
    {"zep_k_engwarn2_center", 0x1200, 0x1400},
}};

ModuleArt warning_lamp_art(const WarningEngine& engine);

}  // namespace art
