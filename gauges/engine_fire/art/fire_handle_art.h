// The engine fire handle gauges: one design, a table of what differs per engine.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "gauges/engine_fire/facts.h"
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
    {facts::engine_fire::left_engine.gauge_name,
     resource_ids::engine_fire::LEFT_BACKGROUND,
     resource_ids::engine_fire::LEFT_HANDLE,
     "LH ENG",
     {170, 26, 22}},
    {facts::engine_fire::right_engine.gauge_name,
     resource_ids::engine_fire::RIGHT_BACKGROUND,
     resource_ids::engine_fire::RIGHT_HANDLE,
     "RH ENG",
     {150, 21, 18}},
}};

inline constexpr std::uint16_t BOTTLE_ID = resource_ids::engine_fire::BOTTLE;  // in both modules

ModuleArt fire_handle_art(const FireEngine& engine);
// Both plates as they look unlit, where the gauge draws them lit, on a gauge-sized black.
Canvas fire_handle_unlit(const FireEngine& engine);

}  // namespace art
