// Every bitmap the six modules carry: module, resource id, size and pixel format.
#pragma once

#include <string>
#include <vector>

namespace art_test {

struct ExpectedBitmap {
  std::string module;
  int id;
  int width;
  int height;
  int bits_per_pixel;
};

const std::vector<ExpectedBitmap>& expected_bitmaps();
const std::vector<std::string>& modules();

}  // namespace art_test
