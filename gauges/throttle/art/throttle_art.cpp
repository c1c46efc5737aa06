/*
 * Collects the throttle quadrant's canvases, painted elsewhere, under their resource ids and lays
 * out one sample picture of them. Lever positions come from the gauge's facts.
 */
#include "throttle_art.h"

#include "gauge_art.h"
#include "gauges/throttle/facts.h"
#include "gauges/throttle/resource_ids.h"
#include "throttle_geometry.h"

namespace art {

namespace ids = resource_ids::throttle;
namespace at = facts::throttle;

// Frames are added in index order, so an id plus an offset names a frame: SPEED_BRAKE_LEVER + 1 is
// the handle at row 66. Thrust moves a lever up, so its travel is subtracted from y: half for the
// left lever, all of it for the right.
ModuleArt throttle_art() {
  using namespace throttle;
  ModuleArt m(at::MODULE);
  m.add(ids::BACKGROUND, throttle_background());
  m.add_frames(ids::FLAP_LEVER, {flap_lever_frame(0), flap_lever_frame(1), flap_lever_frame(2),
                                 flap_lever_frame(3)});
  m.add(ids::LEFT_THRUST_LEVER, left_thrust_lever());
  m.add(ids::RIGHT_THRUST_LEVER, right_thrust_lever());
  m.add_frames(ids::SPEED_BRAKE_LEVER,
               {speed_brake_frame(0), speed_brake_frame(1), speed_brake_frame(2)});

  // Flaps up, left lever at half thrust, right lever at full, speed brake at its middle stop.
  m.assembled = {
      {ids::BACKGROUND, 0, 0},
      {ids::FLAP_LEVER, at::FLAP_LEVER_AT.x, at::FLAP_LEVER_AT.y},
      {ids::LEFT_THRUST_LEVER, at::LEFT_THRUST_AT.x, at::LEFT_THRUST_AT.y - at::THRUST_TRAVEL / 2},
      {ids::RIGHT_THRUST_LEVER, at::RIGHT_THRUST_AT.x, at::RIGHT_THRUST_AT.y - at::THRUST_TRAVEL},
      {ids::SPEED_BRAKE_LEVER + 1, at::SPEED_BRAKE_AT.x, at::SPEED_BRAKE_AT.y},
  };
  return m;
}

std::vector<ModuleArt> throttle_modules() {
  std::vector<ModuleArt> modules;
  modules.push_back(throttle_art());
  return modules;
}

std::vector<KitPiece> throttle_kit() {
  std::vector<KitPiece> pieces;
  // Only the surround goes into the kit, without face or levers.
  pieces.push_back({facts::throttle::MODULE, throttle_surround()});
  return pieces;
}

}  // namespace art
