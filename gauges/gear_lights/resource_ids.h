// The gear lights' bitmap resources, for their records, the art generator and the tests.
// The build compiles the table at the end too (gauges/build_facts.cpp), for the list of bitmaps.
#pragma once

#include "gauges/bitmap_run.h"

namespace resource_ids::gear_lights {

inline constexpr std::uint16_t BACKGROUND = 0x1200;  // the three unlit housings
inline constexpr std::uint16_t TOP_LAMP = 0x1400;    // frames: unlit, in transit, down
inline constexpr std::uint16_t LEFT_LAMP = 0x1600;
inline constexpr std::uint16_t RIGHT_LAMP = 0x1800;

inline constexpr BitmapRun zepk_gearlights_bitmaps[] = {
    {BACKGROUND, 1},
    {TOP_LAMP, 3},
    {LEFT_LAMP, 3},
    {RIGHT_LAMP, 3},
};

}  // namespace resource_ids::gear_lights
