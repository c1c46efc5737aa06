#include "tests/resources/bitmap_catalogue.h"

namespace art_test {

const std::vector<ExpectedBitmap>& expected_bitmaps() {
  static const std::vector<ExpectedBitmap> all = {
      {"zep_k_throttle", 0x2200, 344, 400, 24},      {"zep_k_throttle", 0x2300, 58, 400, 24},
      {"zep_k_throttle", 0x2301, 58, 400, 24},       {"zep_k_throttle", 0x2302, 58, 400, 24},
      {"zep_k_throttle", 0x2303, 58, 400, 24},       {"zep_k_throttle", 0x2700, 100, 191, 24},
      {"zep_k_throttle", 0x2800, 100, 192, 24},      {"zep_k_throttle", 0x2900, 70, 400, 24},
      {"zep_k_throttle", 0x2901, 70, 400, 24},       {"zep_k_throttle", 0x2902, 70, 400, 24},

      {"zep_k_engfire1", 0x100, 37, 78, 24},         {"zep_k_engfire1", 0x1100, 37, 30, 24},
      {"zep_k_engfire1", 0x1101, 37, 30, 24},        {"zep_k_engfire1", 0x1200, 26, 26, 24},
      {"zep_k_engfire1", 0x1201, 26, 26, 24},

      {"zep_k_engfire2", 0x1300, 37, 78, 24},        {"zep_k_engfire2", 0x1400, 37, 30, 24},
      {"zep_k_engfire2", 0x1401, 37, 30, 24},        {"zep_k_engfire2", 0x1200, 26, 26, 24},
      {"zep_k_engfire2", 0x1201, 26, 26, 24},

      {"zepk_gearlights", 0x1200, 56, 78, 24},       {"zepk_gearlights", 0x1400, 22, 42, 8},
      {"zepk_gearlights", 0x1401, 22, 42, 8},        {"zepk_gearlights", 0x1402, 22, 42, 8},
      {"zepk_gearlights", 0x1600, 22, 42, 8},        {"zepk_gearlights", 0x1601, 22, 42, 8},
      {"zepk_gearlights", 0x1602, 22, 42, 8},        {"zepk_gearlights", 0x1800, 22, 42, 8},
      {"zepk_gearlights", 0x1801, 22, 42, 8},        {"zepk_gearlights", 0x1802, 22, 42, 8},

      {"zep_k_engwarn1_center", 0x1100, 13, 13, 24}, {"zep_k_engwarn1_center", 0x1300, 13, 13, 24},

      {"zep_k_engwarn2_center", 0x1200, 13, 13, 24}, {"zep_k_engwarn2_center", 0x1400, 13, 13, 24},
  };
  return all;
}

const std::vector<std::string>& modules() {
  // One entry for each distinct module in expected_bitmaps(); a module left out here is skipped by
  // a loop over this list.
  static const std::vector<std::string> names = {"zep_k_throttle",        "zep_k_engfire1",
                                                 "zep_k_engfire2",        "zepk_gearlights",
                                                 "zep_k_engwarn1_center", "zep_k_engwarn2_center"};
  return names;
}

}  // namespace art_test
