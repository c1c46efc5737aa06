// The warning lamps' bitmap resources, for their records, the art generator and the tests.
// The build compiles the tables at the end too (gauges/build_facts.cpp), for the list of bitmaps.
#pragma once

#include "gauges/bitmap_run.h"

namespace resource_ids::engine_warning {

inline constexpr std::uint16_t ENGINE_1_BACKGROUND = 0x1100;
inline constexpr std::uint16_t ENGINE_1_LAMP = 0x1300;  // frame 0 lit; frame 1 has no bitmap
inline constexpr std::uint16_t ENGINE_2_BACKGROUND = 0x1200;
inline constexpr std::uint16_t ENGINE_2_LAMP = 0x1400;

inline constexpr BitmapRun zep_k_engwarn1_center_bitmaps[] = {
    {ENGINE_1_BACKGROUND, 1},
    {ENGINE_1_LAMP, 1},
};

inline constexpr BitmapRun zep_k_engwarn2_center_bitmaps[] = {
    {ENGINE_2_BACKGROUND, 1},
    {ENGINE_2_LAMP, 1},
};

}  // namespace resource_ids::engine_warning
