// The gear lights' facts, named once for the gauge, the art generator, the page and the tests.
// The record tests keep their ids as numbers: they are how a wrong one here is caught.
#pragma once

#include <array>

#include "gauges/gauge_facts.h"

namespace facts::gear_lights {

using namespace gauge_facts;

inline constexpr std::string_view MODULE = "zepk_gearlights";

inline constexpr Token TOP_LAMP = {332, "nose gear"};
inline constexpr Token LEFT_LAMP = {333, "left main gear"};
inline constexpr Token RIGHT_LAMP = {334, "right main gear"};

// Exactly DOWN is down (not 16384), anything above 100 in transit.
inline constexpr double DOWN = 16383;
// A leg as the page offers it: up, in transit, down.
inline constexpr std::array<double, 3> LEG_POSITIONS = {0, 8192, DOWN};
inline constexpr std::array<std::string_view, 3> LEG_POSITION_NAMES = {"up", "in transit", "down"};

// Where the host draws the lamps: the side lamps overlap the top one's lower end with their black
// (transparent) margins.
inline constexpr Point TOP_LAMP_AT = {17, 1};
inline constexpr Point LEFT_LAMP_AT = {-1, 35};
inline constexpr Point RIGHT_LAMP_AT = {35, 35};

// The cockpit preview: the gear down.
inline constexpr std::array<Lit, 3> COCKPIT_LIT = {
    {{TOP_LAMP.id, DOWN}, {LEFT_LAMP.id, DOWN}, {RIGHT_LAMP.id, DOWN}}};

}  // namespace facts::gear_lights
