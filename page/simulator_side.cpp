/*
 * Builds the page's constant tables of controls and event names from the gauges' facts, and
 * installs the optional reactions that let a gauge's events change the variables it reads.
 * set_responses writes those reactions as token changes that carry no limits of their own, and
 * keep_in_range pulls each control's variable back into the range its table row gives. The control
 * table is therefore both what controls() hands out and where the limits come from.
 */
#include "page/simulator_side.h"

#include <algorithm>
#include <array>

#include "gauges/engine_fire/facts.h"
#include "gauges/engine_warning/facts.h"
#include "gauges/gear_lights/facts.h"
#include "gauges/throttle/facts.h"

namespace host::web {
namespace {

namespace throttle = facts::throttle;
namespace fire = facts::engine_fire;
namespace gear = facts::gear_lights;
namespace warning = facts::engine_warning;

constexpr double FULL = throttle::FULL;
constexpr std::string_view GEAR = gear::MODULE;

// The two empty spans mean there are no fixed positions, so the value may lie anywhere from 0 to
// FULL.
constexpr Control lever(const gauge_facts::Token& token) {
  return {throttle::MODULE, token.id, token.name, 0, FULL, {}, {}};
}
constexpr Control gear_leg(const gauge_facts::Token& token) {
  return {GEAR, token.id, token.name, 0, gear::DOWN, gear::LEG_POSITIONS, gear::LEG_POSITION_NAMES};
}
constexpr Control lamp(const warning::EngineFacts& engine) {
  return {engine.gauge_name, engine.lamp_token.id,    engine.lamp_token.name,      0,
          warning::LIT,      warning::LAMP_POSITIONS, warning::LAMP_POSITION_NAMES};
}

// The size must match the rows: with one row too few this still compiles and leaves a zeroed
// control, so keep_in_range would also read and limit token 0.
constexpr std::array<Control, 11> CONTROLS = {{
    lever(throttle::LEFT_THRUST),
    lever(throttle::RIGHT_THRUST),
    {throttle::MODULE, throttle::FLAP_LEVER.id, throttle::FLAP_LEVER.name, 0, FULL,
     throttle::FLAP_DETENTS, throttle::FLAP_DETENT_NAMES},
    {throttle::MODULE, throttle::SPEED_BRAKE.id, throttle::SPEED_BRAKE.name, 0,
     throttle::SPEED_BRAKE_POSITIONS.back(), throttle::SPEED_BRAKE_POSITIONS,
     throttle::SPEED_BRAKE_POSITION_NAMES},
    lever(throttle::DEPLOY_WATCH_A),
    lever(throttle::DEPLOY_WATCH_B),
    gear_leg(gear::TOP_LAMP),
    gear_leg(gear::LEFT_LAMP),
    gear_leg(gear::RIGHT_LAMP),
    lamp(warning::engine_1),
    lamp(warning::engine_2),
}};

// The throttle's, then each fire handle's two.
constexpr std::array<gauge_facts::Event, 16> EVENT_NAMES = [] {
  // Filled during compilation, where writing past the sixteenth slot is an error. Too few events
  // would compile and leave blank entries at the end.
  std::array<gauge_facts::Event, 16> all{};
  std::size_t n = 0;
  for (const gauge_facts::Event& e : throttle::EVENTS) all[n++] = e;
  for (const fire::EngineFacts* engine : {&fire::left_engine, &fire::right_engine}) {
    all[n++] = engine->handle_event;
    all[n++] = engine->bottle_event;
  }
  return all;
}();

constexpr double LEVER_STEP = 2048;  // of 16384 per event: full travel in eight frames
// Adding this moves the flap lever by exactly one detent only while the detents start at 0 and are
// evenly spaced.
constexpr double FLAP_STEP = throttle::FLAP_DETENTS[1];

}  // namespace

std::span<const Control> controls() {
  return CONTROLS;
}

std::string_view event_name(std::uint32_t event_id) {
  for (const gauge_facts::Event& e : EVENT_NAMES) {
    if (e.id == event_id) return e.name;
  }
  return {};
}

void set_responses(HostSession& session, bool on) {
  // Clearing first makes "off" remove whatever reactions the session held, not just those set
  // here.
  session.reactions.clear();
  if (!on) return;
  const auto add = [](std::uint32_t token, double by) { return Reaction{token, by, true}; };
  const auto to = [](std::uint32_t token, double value) { return Reaction{token, value, false}; };
  const std::uint32_t left = throttle::LEFT_THRUST.id, right = throttle::RIGHT_THRUST.id;
  const std::uint32_t flaps = throttle::FLAP_LEVER.id, brake = throttle::SPEED_BRAKE.id;
  const auto& brake_at = throttle::SPEED_BRAKE_POSITIONS;
  // Lever and flap events are relative and add up when repeated, while speed-brake events are
  // absolute and give the same result each time. Flaps up subtracts, because the token grows as
  // the flaps go down.
  session.reactions = {
      {throttle::CENTRE_UP.id, {add(left, LEVER_STEP), add(right, LEVER_STEP)}},
      {throttle::CENTRE_DOWN.id, {add(left, -LEVER_STEP), add(right, -LEVER_STEP)}},
      {throttle::LEFT_LEVER_UP.id, {add(left, LEVER_STEP)}},
      {throttle::LEFT_LEVER_DOWN.id, {add(left, -LEVER_STEP)}},
      {throttle::RIGHT_LEVER_UP.id, {add(right, LEVER_STEP)}},
      {throttle::RIGHT_LEVER_DOWN.id, {add(right, -LEVER_STEP)}},
      {throttle::FLAPS_UP.id, {add(flaps, -FLAP_STEP)}},
      {throttle::FLAPS_DOWN.id, {add(flaps, FLAP_STEP)}},
      {throttle::SPEED_BRAKE_TOP.id, {to(brake, brake_at[0])}},
      {throttle::SPEED_BRAKE_LETTERS.id, {to(brake, brake_at[1])}},
      {throttle::SPEED_BRAKE_BOTTOM.id, {to(brake, brake_at[2])}},
  };
}

void keep_in_range(VariableStore& variables) {
  for (const Control& c : controls()) {
    const double value = variables.read(c.token);
    // Writes only when the value is outside the range. A thrust lever at 16384 that takes one more
    // step of 2048 stands at 18432 and is set back to 16384.
    if (value < c.low || value > c.high) variables.set(c.token, std::clamp(value, c.low, c.high));
  }
}

}  // namespace host::web
