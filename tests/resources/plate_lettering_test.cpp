// The bottle plate's lettering, pixel for pixel: at 5 pixels high one lost column turns
// "BOTTLE 1" into "BOTTLEI", and only the letters themselves show it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gauges/engine_fire/resource_ids.h"
#include "tests/resources/art_files.h"
#include "tests/resources/pixel_checks.h"

namespace art_test {
namespace {

using Art = std::vector<std::string>;  // '#' lettering, '.' plate

// Each run of lettered rows, cropped to the columns that carry lettering.
std::vector<Art> lines_of_lettering(const Bmp& plate) {
  std::vector<Art> lines;
  std::vector<int> rows;
  const auto crop = [&] {
    if (rows.empty()) return;
    int left = plate.width;
    int right = -1;
    for (int y : rows) {
      for (int x = 0; x < plate.width; ++x) {
        if (!is_lettering(plate.at(x, y))) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    Art art;
    for (int y : rows) {
      std::string row;
      for (int x = left; x <= right; ++x) row += is_lettering(plate.at(x, y)) ? '#' : '.';
      art.push_back(row);
    }
    lines.push_back(art);
    rows.clear();
  };
  for (int y = 0; y < plate.height; ++y) {
    bool lettered = false;
    for (int x = 0; x < plate.width; ++x) lettered = lettered || is_lettering(plate.at(x, y));
    if (lettered) {
      rows.push_back(y);
    } else {
      crop();
    }
  }
  crop();
  return lines;
}

std::string shown(const Art& art) {
  std::string text;
  for (const std::string& row : art) text += "\n  " + row;
  return text;
}

TEST(BottlePlate, ReadsBottleOneArmedPush) {
  // A word gap of three columns, and a 1 with its flag.
  const std::vector<Art> expected = {
      {
          "##...#..######.#..###....#",
          "#.#.#.#..#..#..#..#.....##",
          "##..#.#..#..#..#..##.....#",
          "#.#.#.#..#..#..#..#......#",
          "##...#...#..#..##.###....#",
      },
      {
          ".#..##..#...#.###.##.",
          "#.#.#.#.##.##.#...#.#",
          "###.##..#.#.#.##..#.#",
          "#.#.#.#.#...#.#...#.#",
          "#.#.#.#.#...#.###.##.",
      },
      {
          "##..#.#..##.#.#",
          "#.#.#.#.#...#.#",
          "##..#.#..#..###",
          "#...#.#...#.#.#",
          "#...###.##..#.#",
      },
  };
  for (const char* module : {"zep_k_engfire1", "zep_k_engfire2"}) {
    const std::vector<Art> lines =
        lines_of_lettering(bitmap(module, resource_ids::engine_fire::BOTTLE + 1));
    ASSERT_EQ(lines.size(), expected.size()) << module;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i], expected[i]) << module << ", line " << i + 1 << ":" << shown(lines[i])
                                       << "\nexpected:" << shown(expected[i]);
    }
  }
}

}  // namespace
}  // namespace art_test
