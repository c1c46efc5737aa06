#include "throttle_art.h"

#include "throttle_geometry.h"

namespace art {

ModuleArt throttle_art() {
  using namespace throttle;
  ModuleArt m("zep_k_throttle");
  m.add(BACKGROUND_ID, throttle_background());
  m.add_frames(FLAP_LEVER_ID, {flap_lever_frame(0), flap_lever_frame(1), flap_lever_frame(2),
                               flap_lever_frame(3)});
  m.add(LEFT_THRUST_LEVER_ID, left_thrust_lever());
  m.add(RIGHT_THRUST_LEVER_ID, right_thrust_lever());
  m.add_frames(SPEED_BRAKE_LEVER_ID,
               {speed_brake_frame(0), speed_brake_frame(1), speed_brake_frame(2)});

  // Flaps up, left lever at half thrust, right lever at full, speed brake at its middle stop.
  m.assembled = {
      {BACKGROUND_ID, 0, 0},
      {FLAP_LEVER_ID, FLAP_LEVER_X, 0},
      {LEFT_THRUST_LEVER_ID, LEFT_THRUST_X, THRUST_IDLE_Y - THRUST_TRAVEL / 2},
      {RIGHT_THRUST_LEVER_ID, RIGHT_THRUST_X, THRUST_IDLE_Y - THRUST_TRAVEL},
      {SPEED_BRAKE_LEVER_ID + 1, SPEED_BRAKE_X, SPEED_BRAKE_Y},
  };
  return m;
}

}  // namespace art
