// What differs between the left and the right engine's fire handle gauge. The design is one
// (fire_handle.cpp); each module is built from it with one of these tables, named by FIRE_ENGINE.
#pragma once

#include <cstdint>

#include "gauges/engine_fire/resource_ids.h"

namespace engine_fire {

struct EngineFacts {
  const char* gauge_name;
  std::uint32_t background_id;
  std::uint32_t handle_icon_id;  // frame 0 unlit (all black), frame 1 the lit red plate
  std::uint32_t handle_token;    // named for the host, never read
  std::uint32_t handle_event;
  std::uint32_t bottle_event;
  bool binds_sound_library;
};

inline constexpr EngineFacts left_engine = {
    .gauge_name = "zep_k_engfire1",
    .background_id = resource_ids::engine_fire::LEFT_BACKGROUND,
    .handle_icon_id = resource_ids::engine_fire::LEFT_HANDLE,
    .handle_token = 887,
    .handle_event = 66313,
    .bottle_event = 66494,
    .binds_sound_library = true,
};

inline constexpr EngineFacts right_engine = {
    .gauge_name = "zep_k_engfire2",
    .background_id = resource_ids::engine_fire::RIGHT_BACKGROUND,
    .handle_icon_id = resource_ids::engine_fire::RIGHT_HANDLE,
    .handle_token = 888,
    .handle_event = 66314,
    .bottle_event = 66495,
    .binds_sound_library = false,
};

// Shared by both engines.
inline constexpr std::uint32_t BOTTLE_ICON_ID = resource_ids::engine_fire::BOTTLE;

}  // namespace engine_fire
