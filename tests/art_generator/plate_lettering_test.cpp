// The bottle plate's lettering, pixel for pixel: at 5 pixels high one lost column turns
// "BOTTLE 1" into "BOTTLEI", and only the letters themselves show it; and every line inside the
// plate's face, clear of its bevel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gauges/engine_fire/resource_ids.h"
#include "tests/art_generator/art_files.h"
#include "tests/art_generator/pixel_checks.h"

namespace art_test {
namespace {

using Art = std::vector<std::string>;  // '#' lettering, '.' plate

struct Line {
  Art art;
  Box extent;  // of its lettering, in plate pixels
};

// Each run of lettered rows, cropped to the columns that carry lettering.
std::vector<Line> lines_of_lettering(const Bmp& plate) {
  std::vector<Line> lines;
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
    lines.push_back({art, {left, rows.front(), right, rows.back()}});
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
          "##...#..#####.#..###...#",
          "#.#.#.#..#.#..#..#....##",
          "##..#.#..#.#..#..##....#",
          "#.#.#.#..#.#..#..#.....#",
          "##...#...#.#..##.###...#",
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
    const Bmp& plate = bitmap(module, resource_ids::engine_fire::BOTTLE + 1);
    const Box face{1, 1, plate.width - 2, plate.height - 2};  // inside the one-pixel bevel
    const std::vector<Line> lines = lines_of_lettering(plate);
    ASSERT_EQ(lines.size(), expected.size()) << module;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& line = lines[i];
      EXPECT_EQ(line.art, expected[i]) << module << ", line " << i + 1 << ":" << shown(line.art)
                                       << "\nexpected:" << shown(expected[i]);
      EXPECT_TRUE(face.contains(line.extent.left, line.extent.top) &&
                  face.contains(line.extent.right, line.extent.bottom))
          << module << ", line " << i + 1 << " spans " << describe(line.extent)
          << ", not inside the face, " << describe(face);
    }
  }
}

}  // namespace
}  // namespace art_test
