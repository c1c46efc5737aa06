// The throttle quadrant's bitmap resources, for its records, the art generator and the tests.
// The build compiles the table at the end too (gauges/build_facts.cpp), for the list of bitmaps.
#pragma once

#include "gauges/bitmap_run.h"

namespace resource_ids::throttle {

inline constexpr std::uint16_t BACKGROUND = 0x2200;
inline constexpr std::uint16_t FLAP_LEVER = 0x2300;  // frames 0-3
inline constexpr std::uint16_t LEFT_THRUST_LEVER = 0x2700;
inline constexpr std::uint16_t RIGHT_THRUST_LEVER = 0x2800;
inline constexpr std::uint16_t SPEED_BRAKE_LEVER = 0x2900;  // frames 0-2

inline constexpr BitmapRun zep_k_throttle_bitmaps[] = {
    {BACKGROUND, 1},         {FLAP_LEVER, 4},        {LEFT_THRUST_LEVER, 1},
    {RIGHT_THRUST_LEVER, 1}, {SPEED_BRAKE_LEVER, 3},
};

}  // namespace resource_ids::throttle
