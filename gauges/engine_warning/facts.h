// The warning lamps' facts, named once for the gauge, the art generator, the page and the tests.
// The design is one (warning_lamp.cpp), built once per engine with the table that WARNING_ENGINE
// names. The record tests keep their ids as numbers: they are how a wrong one here is caught.
#pragma once

#include <array>
#include <cstdint>

#include "gauges/engine_warning/resource_ids.h"
#include "gauges/gauge_facts.h"

namespace facts::engine_warning {

using namespace gauge_facts;

struct EngineFacts {
  const char* gauge_name;
  std::uint32_t background_id;  // all black: the panel shows through
  std::uint32_t lamp_id;        // frame 0 the lit lamp; frame 1 has no bitmap and draws nothing
  Token lamp_token;
};

inline constexpr EngineFacts engine_1 = {
    .gauge_name = "zep_k_engwarn1_center",
    .background_id = resource_ids::engine_warning::ENGINE_1_BACKGROUND,
    .lamp_id = resource_ids::engine_warning::ENGINE_1_LAMP,
    .lamp_token = {564, "engine 1 warning"},
};

inline constexpr EngineFacts engine_2 = {
    .gauge_name = "zep_k_engwarn2_center",
    .background_id = resource_ids::engine_warning::ENGINE_2_BACKGROUND,
    .lamp_id = resource_ids::engine_warning::ENGINE_2_LAMP,
    .lamp_token = {574, "engine 2 warning"},
};

inline constexpr Point LAMP_AT = {0, 0};
// Lit only at exactly LIT; the page offers these two values.
inline constexpr double LIT = 1;
inline constexpr std::array<double, 2> LAMP_POSITIONS = {0, LIT};
inline constexpr std::array<std::string_view, 2> LAMP_POSITION_NAMES = {"off", "on"};

// The cockpit preview: both lamps lit.
inline constexpr std::array<Lit, 2> COCKPIT_LIT = {
    {{engine_1.lamp_token.id, LIT}, {engine_2.lamp_token.id, LIT}}};

}  // namespace facts::engine_warning
