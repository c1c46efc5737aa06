// The fire handle gauges' facts, named once for the gauge, the art generator, the page and the
// tests. The design is one (fire_handle.cpp); each module is built from it with one of these
// tables, named by FIRE_ENGINE. The record tests keep their ids as numbers: they are how a wrong
// one here is caught.
#pragma once

#include <cstdint>

#include "gauges/engine_fire/resource_ids.h"
#include "gauges/gauge_facts.h"

namespace facts::engine_fire {

using namespace gauge_facts;

struct EngineFacts {
  const char* gauge_name;
  std::uint32_t background_id;
  std::uint32_t handle_icon_id;  // frame 0 unlit (all black), frame 1 the lit red plate
  Token handle_token;            // named for the host, never read
  Event handle_event;
  Event bottle_event;
  bool binds_sound_library;
};

inline constexpr EngineFacts left_engine = {
    .gauge_name = "zep_k_engfire1",
    .background_id = resource_ids::engine_fire::LEFT_BACKGROUND,
    .handle_icon_id = resource_ids::engine_fire::LEFT_HANDLE,
    .handle_token = {887, "left fire handle"},
    .handle_event = {66313, "left fire handle"},
    .bottle_event = {66494, "left bottle"},
    .binds_sound_library = true,
};

inline constexpr EngineFacts right_engine = {
    .gauge_name = "zep_k_engfire2",
    .background_id = resource_ids::engine_fire::RIGHT_BACKGROUND,
    .handle_icon_id = resource_ids::engine_fire::RIGHT_HANDLE,
    .handle_token = {888, "right fire handle"},
    .handle_event = {66314, "right fire handle"},
    .bottle_event = {66495, "right bottle"},
    .binds_sound_library = false,
};

// Shared by both engines.
inline constexpr std::uint32_t BOTTLE_ICON_ID = resource_ids::engine_fire::BOTTLE;

// Where the host draws the handle and the bottle button, and where each takes its click.
inline constexpr Point HANDLE_AT = {0, 0};
inline constexpr Point BOTTLE_AT = {6, 50};
inline constexpr Area HANDLE_CLICK = {1, 1, 34, 27};
inline constexpr Area BOTTLE_CLICK = {4, 50, 26, 23};

}  // namespace facts::engine_fire
