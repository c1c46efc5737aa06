/*
 * Assembles the throttle module's art: each drawn bitmap is added under its resource id, then a
 * sample arrangement of those ids is laid out with one lever position each.
 */
#include "throttle_art.h"

#include "gauges/throttle/resource_ids.h"
#include "throttle_geometry.h"

namespace art {

namespace ids = resource_ids::throttle;

ModuleArt throttle_art() {
  using namespace throttle;
  ModuleArt m("zep_k_throttle");
  m.add(ids::BACKGROUND, throttle_background());
  m.add_frames(ids::FLAP_LEVER, {flap_lever_frame(0), flap_lever_frame(1), flap_lever_frame(2),
                                 flap_lever_frame(3)});
  m.add(ids::LEFT_THRUST_LEVER, left_thrust_lever());
  m.add(ids::RIGHT_THRUST_LEVER, right_thrust_lever());
  // The order is the frame number: the arrangement below reaches the middle stop, the second
  // bitmap here, as SPEED_BRAKE_LEVER + 1.
  m.add_frames(ids::SPEED_BRAKE_LEVER,
               {speed_brake_frame(0), speed_brake_frame(1), speed_brake_frame(2)});

  // Flaps up, left lever at half thrust, right lever at full, speed brake at its middle stop.
  m.assembled = {
      {ids::BACKGROUND, 0, 0},
      {ids::FLAP_LEVER, FLAP_LEVER_X, 0},
      {ids::LEFT_THRUST_LEVER, LEFT_THRUST_X, THRUST_IDLE_Y - THRUST_TRAVEL / 2},
      {ids::RIGHT_THRUST_LEVER, RIGHT_THRUST_X, THRUST_IDLE_Y - THRUST_TRAVEL},
      {ids::SPEED_BRAKE_LEVER + 1, SPEED_BRAKE_X, SPEED_BRAKE_Y},
  };
  return m;
}

}  // namespace art
