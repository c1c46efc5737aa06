// The fire handle gauges' bitmap resources, for their records, the art generator and the tests.
// The build compiles the tables at the end too (gauges/build_facts.cpp), for the list of bitmaps.
#pragma once

#include "gauges/bitmap_run.h"

namespace resource_ids::engine_fire {

inline constexpr std::uint16_t LEFT_BACKGROUND = 0x100;
inline constexpr std::uint16_t LEFT_HANDLE = 0x1100;  // frames: unlit, the lit plate
inline constexpr std::uint16_t RIGHT_BACKGROUND = 0x1300;
inline constexpr std::uint16_t RIGHT_HANDLE = 0x1400;
inline constexpr std::uint16_t BOTTLE = 0x1200;  // frames: unlit, the lit plate; both engines

inline constexpr BitmapRun zep_k_engfire1_bitmaps[] = {
    {LEFT_BACKGROUND, 1},
    {LEFT_HANDLE, 2},
    {BOTTLE, 2},
};

inline constexpr BitmapRun zep_k_engfire2_bitmaps[] = {
    {RIGHT_BACKGROUND, 1},
    {RIGHT_HANDLE, 2},
    {BOTTLE, 2},
};

}  // namespace resource_ids::engine_fire
