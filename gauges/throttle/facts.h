// The throttle quadrant's facts, named once for the gauge, the art generator, the page and the
// tests. The record tests keep their ids as numbers: they are how a wrong one here is caught.
#pragma once

#include <array>

#include "gauges/gauge_facts.h"

namespace facts::throttle {

using namespace gauge_facts;

inline constexpr std::string_view MODULE = "zep_k_throttle";

inline constexpr Token LEFT_THRUST = {128, "left thrust lever"};
inline constexpr Token RIGHT_THRUST = {163, "right thrust lever"};
inline constexpr Token FLAP_LEVER = {328, "flap lever"};
inline constexpr Token SPEED_BRAKE = {325, "speed-brake lever"};
// While both are non-zero the speed brake deploys itself.
inline constexpr Token DEPLOY_WATCH_A = {60, "speed-brake deploy watch A"};
inline constexpr Token DEPLOY_WATCH_B = {324, "speed-brake deploy watch B"};

inline constexpr double FULL = 16384;  // a lever's travel, and the flap lever's last detent
// The values that put the flap lever at each of its four frames and the speed brake at its three.
inline constexpr std::array<double, 4> FLAP_DETENTS = {0, 5462, 10924, 16384};
inline constexpr std::array<std::string_view, 4> FLAP_DETENT_NAMES = {"UP", "1", "2", "DN"};
inline constexpr std::array<double, 3> SPEED_BRAKE_POSITIONS = {0, 4800, 16385};
inline constexpr std::array<std::string_view, 3> SPEED_BRAKE_POSITION_NAMES = {"stowed", "armed",
                                                                               "deployed"};

inline constexpr Event SPEED_BRAKE_DEPLOY = {65786, "speed brake deploys itself"};
inline constexpr double SPEED_BRAKE_DEPLOY_VALUE = 16384;
inline constexpr Event CENTRE_UP = {65609, "centre up"};
inline constexpr Event CENTRE_DOWN = {65617, "centre down"};
inline constexpr Event LEFT_LEVER_UP = {65964, "left lever up"};
inline constexpr Event LEFT_LEVER_DOWN = {65966, "left lever down"};
inline constexpr Event RIGHT_LEVER_UP = {65969, "right lever up"};
inline constexpr Event RIGHT_LEVER_DOWN = {65971, "right lever down"};
inline constexpr Event SPEED_BRAKE_TOP = {66065, "speed-brake top mark"};
inline constexpr Event SPEED_BRAKE_LETTERS = {65853, "speed-brake letters"};
inline constexpr Event SPEED_BRAKE_BOTTOM = {66064, "speed-brake bottom mark"};
inline constexpr Event FLAPS_UP = {65759, "flaps UP"};
inline constexpr Event FLAPS_DOWN = {65758, "flaps DN"};

// Where the host draws the levers, in gauge pixels; a thrust lever rises THRUST_TRAVEL pixels from
// idle over FULL.
inline constexpr Point SPEED_BRAKE_AT = {5, 5};
inline constexpr Point LEFT_THRUST_AT = {72, 302};
inline constexpr Point RIGHT_THRUST_AT = {180, 302};
inline constexpr Point FLAP_LEVER_AT = {285, 0};
inline constexpr int THRUST_TRAVEL = 215;

// The eleven click areas, in list order; each sends its event with 0.
struct ClickArea {
  Area area;
  bool up;    // the cursor: an arrow up, else down
  bool held;  // repeats while the button is held
  Event event;
};
inline constexpr std::array<ClickArea, 11> CLICK_AREAS = {{
    // centre strip between the thrust slots
    {{166, 93, 33, 121}, true, true, CENTRE_UP},
    {{168, 213, 29, 184}, false, true, CENTRE_DOWN},
    // left thrust slot
    {{110, 92, 46, 120}, true, true, LEFT_LEVER_UP},
    {{109, 213, 45, 183}, false, true, LEFT_LEVER_DOWN},
    // right thrust slot
    {{212, 91, 44, 121}, true, true, RIGHT_LEVER_UP},
    {{212, 213, 46, 178}, false, true, RIGHT_LEVER_DOWN},
    // beside the speed-brake slot: top stop mark, letters S P D, bottom stop mark
    {{4, 103, 32, 45}, true, false, SPEED_BRAKE_TOP},
    {{3, 171, 15, 45}, true, false, SPEED_BRAKE_LETTERS},
    {{6, 306, 32, 43}, false, false, SPEED_BRAKE_BOTTOM},
    // beside the flap slot: UP, DN
    {{307, 123, 35, 34}, true, false, FLAPS_UP},
    {{301, 310, 41, 27}, false, false, FLAPS_DOWN},
}};

// Every event the gauge sends.
inline constexpr std::array<Event, 12> EVENTS = {
    SPEED_BRAKE_DEPLOY,  CENTRE_UP,          CENTRE_DOWN,      LEFT_LEVER_UP,
    LEFT_LEVER_DOWN,     RIGHT_LEVER_UP,     RIGHT_LEVER_DOWN, SPEED_BRAKE_TOP,
    SPEED_BRAKE_LETTERS, SPEED_BRAKE_BOTTOM, FLAPS_UP,         FLAPS_DOWN};

// The cockpit preview: levers forward, flaps 1, the speed brake stowed.
inline constexpr std::array<Lit, 4> COCKPIT_LIT = {{{LEFT_THRUST.id, 11000},
                                                    {RIGHT_THRUST.id, 11000},
                                                    {FLAP_LEVER.id, FLAP_DETENTS[1]},
                                                    {SPEED_BRAKE.id, SPEED_BRAKE_POSITIONS[0]}}};

}  // namespace facts::throttle
