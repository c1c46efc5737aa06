// Where everything on the throttle quadrant's bitmaps lies. Background boxes are gauge
// coordinates; lever boxes are coordinates within each lever's own bitmap. Where the host draws
// the levers is the gauge's fact (gauges/throttle/facts.h).
#pragma once

#include <array>
#include <cstdint>

#include "geometry.h"

namespace art::throttle {

// Background: a transparent band above the panel face.
inline constexpr int PANEL_WIDTH = 344;
inline constexpr int PANEL_HEIGHT = 400;
inline constexpr int FACE_TOP = 90;

inline constexpr Box SPEED_BRAKE_SLOT{23, 100, 65, 355};
inline constexpr Box LEFT_THRUST_SLOT{104, 100, 151, 387};
inline constexpr Box RIGHT_THRUST_SLOT{208, 100, 255, 387};
inline constexpr Box FLAP_SLOT{294, 100, 317, 356};

// Speed-brake side: stop marks (a T on its side pointing at the slot) and stacked letters.
inline constexpr Box TOP_STOP_MARK{9, 110, 27, 143};
inline constexpr Box BOTTOM_STOP_MARK{9, 312, 26, 344};
inline constexpr Box SPD_LETTERS{7, 174, 14, 213};
inline constexpr Box BRK_LETTERS{7, 235, 14, 274};

// Thrust side: a tick on each side of each slot at every thrust mark; a double-T sign between the
// slots on the upper four.
struct TickRows {
  int top;
  int bottom;
  bool double_t;
};
inline constexpr std::array<TickRows, 5> THRUST_TICKS{{
    {111, 115, true},
    {128, 132, true},
    {156, 160, true},
    {191, 195, true},
    {328, 335, false},
}};
struct TickColumns {
  int left;
  int right;
  bool slot_on_right;  // the tick's broad end faces the slot
};
inline constexpr std::array<TickColumns, 4> TICK_COLUMNS{{
    {86, 105, true},
    {152, 171, false},
    {190, 209, true},
    {257, 275, false},
}};
inline constexpr int DOUBLE_T_LEFT = 178;
inline constexpr int DOUBLE_T_WIDTH = 8;
inline constexpr Box THRUST_LETTERS{178, 217, 185, 301};

// Flap side.
inline constexpr Box UP_LETTERS{320, 137, 336, 145};
inline constexpr Box FLAPS_LETTERS{326, 195, 332, 264};
inline constexpr Box DN_LETTERS{320, 317, 336, 325};

// Screw heads, centres in gauge coordinates.
inline constexpr int SCREW_RADIUS = 5;
inline constexpr std::array<std::array<int, 2>, 4> SCREW_CENTRES{{
    {11, 100},
    {332, 100},
    {11, 389},
    {332, 389},
}};

// Flap lever: the same knob in each of four frames.
inline constexpr int FLAP_LEVER_WIDTH = 58;
inline constexpr int FLAP_LEVER_HEIGHT = 400;
inline constexpr int KNOB_LEFT = 8;
inline constexpr int KNOB_WIDTH = 27;
inline constexpr int KNOB_HEIGHT = 45;
inline constexpr std::array<int, 4> KNOB_TOPS{115, 181, 253, 305};

// Thrust levers: one design; the right one sits a little higher and left, with a narrower block.
struct ThrustLever {
  int width;
  int height;
  Box grip;  // the T: a cross bar over a stem
  int shaft_bottom;
  Box block;
};
inline constexpr int GRIP_BAR_ROWS = 14;
inline constexpr int SHAFT_WIDTH = 14;
inline constexpr ThrustLever LEFT_THRUST_LEVER{100, 191, {24, 4, 89, 31}, 119, {2, 120, 97, 189}};
inline constexpr ThrustLever RIGHT_THRUST_LEVER{100, 192, {22, 3, 87, 30}, 119, {2, 120, 95, 189}};

// Speed-brake lever: the same handle in each of three frames, on a shaft that ends lower down.
inline constexpr int SPEED_BRAKE_WIDTH = 70;
inline constexpr int SPEED_BRAKE_HEIGHT = 400;
inline constexpr int HANDLE_LEFT = 3;
inline constexpr int HANDLE_WIDTH = 39;
inline constexpr int HANDLE_HEIGHT = 71;
inline constexpr int HANDLE_STRIPE_ROWS = 8;
inline constexpr int BRAKE_SHAFT_LEFT = 29;
inline constexpr int BRAKE_SHAFT_RIGHT = 42;
struct BrakePosition {
  int handle_top;
  int shaft_end;
};
inline constexpr std::array<BrakePosition, 3> BRAKE_POSITIONS{{{1, 136}, {66, 186}, {216, 316}}};

}  // namespace art::throttle
