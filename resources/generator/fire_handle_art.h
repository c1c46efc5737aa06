// The engine fire handle gauges: one design, a table of what differs per engine.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "module_art.h"

namespace art {

struct FireEngine {
  std::string_view module;
  std::uint16_t background_id;
  std::uint16_t handle_id;  // frame 0 unlit, frame 1 the lit plate
  std::string_view engine_lettering;
  Rgb plate;
};

inline constexpr std::array<FireEngine, 2> FIRE_ENGINES{{
    {"zep_k_engfire1", 0x100, 0x1100, "LH ENG", {170, 26, 22}},
    {"zep_k_engfire2", 0x1300, 0x1400, "RH ENG", {150, 21, 18}},
}};

inline constexpr std::uint16_t BOTTLE_ID = 0x1200;  // in both modules

ModuleArt fire_handle_art(const FireEngine& engine);

}  // namespace art
