/*
 * Holds the fixed tables for the simulator's part of the panel page: the variables a user can
 * move, with their ranges and named positions, and the names of the gauges' key events. It also
 * fills a session's reactions, which tie an event id to changes of those variables. The reactions
 * step a value without regard to its limits, so keep_in_range has to run after an event to bring
 * the result back inside the range its control declares.
 */
#include "host/web/simulator_side.h"

#include <algorithm>
#include <array>

namespace host::web {
namespace {

constexpr double FULL = 16384;
// The flap lever's four detents and the speed brake's three positions, as the gauge reads them.
constexpr std::array<double, 4> FLAP_DETENTS = {0, 5462, 10924, 16384};
// Paired with FLAP_DETENTS by index, so both lists must keep the same length and order; the other
// position and name lists pair the same way.
constexpr std::array<std::string_view, 4> FLAP_NAMES = {"UP", "1", "2", "DN"};
constexpr std::array<double, 3> SPEED_BRAKE_POSITIONS = {0, 4800, 16385};
constexpr std::array<std::string_view, 3> SPEED_BRAKE_NAMES = {"stowed", "armed", "deployed"};
// A gear leg: up, in transit, down.
constexpr std::array<double, 3> GEAR_POSITIONS = {0, 8192, 16383};
constexpr std::array<std::string_view, 3> GEAR_NAMES = {"up", "in transit", "down"};
constexpr std::array<double, 2> LAMP_POSITIONS = {0, 1};
constexpr std::array<std::string_view, 2> LAMP_NAMES = {"off", "on"};

// Empty position and name lists mark a control with no named stops, only a range. The limits here
// are also the ones keep_in_range enforces.
constexpr std::array<Control, 11> CONTROLS = {{
    {"zep_k_throttle", 128, "left thrust lever", 0, FULL, {}, {}},
    {"zep_k_throttle", 163, "right thrust lever", 0, FULL, {}, {}},
    {"zep_k_throttle", 328, "flap lever", 0, FULL, FLAP_DETENTS, FLAP_NAMES},
    {"zep_k_throttle", 325, "speed-brake lever", 0, 16385, SPEED_BRAKE_POSITIONS,
     SPEED_BRAKE_NAMES},
    {"zep_k_throttle", 60, "speed-brake deploy watch A", 0, FULL, {}, {}},
    {"zep_k_throttle", 324, "speed-brake deploy watch B", 0, FULL, {}, {}},
    {"zepk_gearlights", 332, "nose gear", 0, 16383, GEAR_POSITIONS, GEAR_NAMES},
    {"zepk_gearlights", 333, "left main gear", 0, 16383, GEAR_POSITIONS, GEAR_NAMES},
    {"zepk_gearlights", 334, "right main gear", 0, 16383, GEAR_POSITIONS, GEAR_NAMES},
    {"zep_k_engwarn1_center", 564, "engine 1 warning", 0, 1, LAMP_POSITIONS, LAMP_NAMES},
    {"zep_k_engwarn2_center", 574, "engine 2 warning", 0, 1, LAMP_POSITIONS, LAMP_NAMES},
}};

struct EventName {
  std::uint32_t id;
  std::string_view name;
};
constexpr std::array<EventName, 16> EVENT_NAMES = {{
    {65786, "speed brake deploys itself"},
    {65609, "centre up"},
    {65617, "centre down"},
    {65964, "left lever up"},
    {65966, "left lever down"},
    {65969, "right lever up"},
    {65971, "right lever down"},
    {66065, "speed-brake top mark"},
    {65853, "speed-brake letters"},
    {66064, "speed-brake bottom mark"},
    {65759, "flaps UP"},
    {65758, "flaps DN"},
    {66313, "left fire handle"},
    {66494, "left bottle"},
    {66314, "right fire handle"},
    {66495, "right bottle"},
}};

constexpr double LEVER_STEP = 2048;  // of 16384 per event: full travel in eight frames
// From 0 three steps give 5462, 10924 and 16386; the last is past FULL, and keep_in_range brings
// it to 16384, the DN detent.
constexpr double FLAP_STEP = 5462;

}  // namespace

std::span<const Control> controls() {
  return CONTROLS;
}

std::string_view event_name(std::uint32_t event_id) {
  for (const EventName& e : EVENT_NAMES) {
    if (e.id == event_id) return e.name;
  }
  // An id outside the table gives an empty name, not an error.
  return {};
}

void set_responses(HostSession& session, bool on) {
  // Clearing first means switching off leaves no reaction behind, and switching on twice gives the
  // same table.
  session.reactions.clear();
  if (!on) return;
  const auto add = [](std::uint32_t token, double by) { return Reaction{token, by, true}; };
  const auto to = [](std::uint32_t token, double value) { return Reaction{token, value, false}; };
  session.reactions = {
      {65609, {add(128, LEVER_STEP), add(163, LEVER_STEP)}},
      {65617, {add(128, -LEVER_STEP), add(163, -LEVER_STEP)}},
      {65964, {add(128, LEVER_STEP)}},
      {65966, {add(128, -LEVER_STEP)}},
      {65969, {add(163, LEVER_STEP)}},
      {65971, {add(163, -LEVER_STEP)}},
      {65759, {add(328, -FLAP_STEP)}},
      {65758, {add(328, FLAP_STEP)}},
      {66065, {to(325, SPEED_BRAKE_POSITIONS[0])}},
      {65853, {to(325, SPEED_BRAKE_POSITIONS[1])}},
      {66064, {to(325, SPEED_BRAKE_POSITIONS[2])}},
  };
}

void keep_in_range(VariableStore& variables) {
  for (const Control& c : controls()) {
    const double value = variables.read(c.token);
    // Writes only when the value is outside its limits: a lever at 0 stepped down to -2048 is set
    // back to 0.
    if (value < c.low || value > c.high) variables.set(c.token, std::clamp(value, c.low, c.high));
  }
}

}  // namespace host::web
