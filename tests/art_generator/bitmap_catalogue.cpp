/*
 * Lists the bitmaps the art tests expect, one row per resource, along with the names of the
 * modules that hold them. Both lists are built on the first call and then shared by reference, so
 * callers see the same constant data for the rest of the run. The module names are repeated as
 * plain strings in each list, so a renamed module has to be changed in both.
 */
#include "tests/art_generator/bitmap_catalogue.h"

#include "gauges/engine_fire/resource_ids.h"
#include "gauges/engine_warning/resource_ids.h"
#include "gauges/gear_lights/resource_ids.h"
#include "gauges/throttle/resource_ids.h"

namespace art_test {

const std::vector<ExpectedBitmap>& expected_bitmaps() {
  namespace throttle = resource_ids::throttle;
  namespace fire = resource_ids::engine_fire;
  namespace gear = resource_ids::gear_lights;
  namespace warning = resource_ids::engine_warning;
  // A part with several frames has one row per frame, at its base id plus the frame number, so a
  // new frame needs its own row. Sizes are exact even where parts look alike: the left thrust
  // lever is 191 high and the right one 192. The gear lamps are the only 8-bit bitmaps, and each
  // warning module has a row for just one lamp frame.
  static const std::vector<ExpectedBitmap> all = {
      {"zep_k_throttle", throttle::BACKGROUND, 344, 400, 24},
      {"zep_k_throttle", throttle::FLAP_LEVER, 58, 400, 24},
      {"zep_k_throttle", throttle::FLAP_LEVER + 1, 58, 400, 24},
      {"zep_k_throttle", throttle::FLAP_LEVER + 2, 58, 400, 24},
      {"zep_k_throttle", throttle::FLAP_LEVER + 3, 58, 400, 24},
      {"zep_k_throttle", throttle::LEFT_THRUST_LEVER, 100, 191, 24},
      {"zep_k_throttle", throttle::RIGHT_THRUST_LEVER, 100, 192, 24},
      {"zep_k_throttle", throttle::SPEED_BRAKE_LEVER, 70, 400, 24},
      {"zep_k_throttle", throttle::SPEED_BRAKE_LEVER + 1, 70, 400, 24},
      {"zep_k_throttle", throttle::SPEED_BRAKE_LEVER + 2, 70, 400, 24},

      {"zep_k_engfire1", fire::LEFT_BACKGROUND, 37, 78, 24},
      {"zep_k_engfire1", fire::LEFT_HANDLE, 37, 30, 24},
      {"zep_k_engfire1", fire::LEFT_HANDLE + 1, 37, 30, 24},
      {"zep_k_engfire1", fire::BOTTLE, 26, 26, 24},
      {"zep_k_engfire1", fire::BOTTLE + 1, 26, 26, 24},

      {"zep_k_engfire2", fire::RIGHT_BACKGROUND, 37, 78, 24},
      {"zep_k_engfire2", fire::RIGHT_HANDLE, 37, 30, 24},
      {"zep_k_engfire2", fire::RIGHT_HANDLE + 1, 37, 30, 24},
      {"zep_k_engfire2", fire::BOTTLE, 26, 26, 24},
      {"zep_k_engfire2", fire::BOTTLE + 1, 26, 26, 24},

      {"zepk_gearlights", gear::BACKGROUND, 56, 78, 24},
      {"zepk_gearlights", gear::TOP_LAMP, 22, 42, 8},
      {"zepk_gearlights", gear::TOP_LAMP + 1, 22, 42, 8},
      {"zepk_gearlights", gear::TOP_LAMP + 2, 22, 42, 8},
      {"zepk_gearlights", gear::LEFT_LAMP, 22, 42, 8},
      {"zepk_gearlights", gear::LEFT_LAMP + 1, 22, 42, 8},
      {"zepk_gearlights", gear::LEFT_LAMP + 2, 22, 42, 8},
      {"zepk_gearlights", gear::RIGHT_LAMP, 22, 42, 8},
      {"zepk_gearlights", gear::RIGHT_LAMP + 1, 22, 42, 8},
      {"zepk_gearlights", gear::RIGHT_LAMP + 2, 22, 42, 8},

      {"zep_k_engwarn1_center", warning::ENGINE_1_BACKGROUND, 13, 13, 24},
      {"zep_k_engwarn1_center", warning::ENGINE_1_LAMP, 13, 13, 24},

      {"zep_k_engwarn2_center", warning::ENGINE_2_BACKGROUND, 13, 13, 24},
      {"zep_k_engwarn2_center", warning::ENGINE_2_LAMP, 13, 13, 24},
  };
  return all;
}

// Same order as the modules first appear in expected_bitmaps(). The gear module's name starts with
// "zepk_", unlike the "zep_k_" of the other five.
const std::vector<std::string>& modules() {
  static const std::vector<std::string> names = {"zep_k_throttle",        "zep_k_engfire1",
                                                 "zep_k_engfire2",        "zepk_gearlights",
                                                 "zep_k_engwarn1_center", "zep_k_engwarn2_center"};
  return names;
}

}  // namespace art_test
