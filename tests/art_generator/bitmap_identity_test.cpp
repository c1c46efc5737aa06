// Where two images must be the same they are: whole files byte for byte, or the same part of
// two frames pixel for pixel.
#include <gtest/gtest.h>

#include "tests/art_generator/art_files.h"
#include "tests/art_generator/pixel_checks.h"
#include "tests/art_generator/shipped_modules.h"

namespace art_test {
namespace {

// Names one bitmap; an id has meaning only together with its module, since both fire modules use
// the same bottle id.
struct Image {
  std::string module;
  int id;
};

struct SameFile {
  std::string what;
  Image a;
  Image b;
};

// GoogleTest finds this by argument-dependent lookup to print the parameter, so it has to stay in
// the same namespace as the type.
std::ostream& operator<<(std::ostream& out, const SameFile& s) {
  return out << s.what << ": " << s.a.module << " " << s.a.id << " and " << s.b.module << " "
             << s.b.id;
}

class SameBytes : public ::testing::TestWithParam<SameFile> {};

// Compares raw files, not decoded pixels, so headers, palettes and padding must agree as well. An
// unreadable file throws and fails the test.
TEST_P(SameBytes, FilesAreIdentical) {
  const SameFile& s = GetParam();
  EXPECT_EQ(read_file(bitmap_path(s.a.module, s.a.id)), read_file(bitmap_path(s.b.module, s.b.id)));
}

// Six pairs are written out, and the loop adds two for each of three lamp frames, twelve in all.
std::vector<SameFile> same_files() {
  std::vector<SameFile> files = {
      {"fire backgrounds", {FIRE1, fire_ids::LEFT_BACKGROUND}, {FIRE2, fire_ids::RIGHT_BACKGROUND}},
      {"unlit fire handles", {FIRE1, fire_ids::LEFT_HANDLE}, {FIRE2, fire_ids::RIGHT_HANDLE}},
      {"unlit bottles", {FIRE1, fire_ids::BOTTLE}, {FIRE2, fire_ids::BOTTLE}},
      {"lit bottles", {FIRE1, fire_ids::BOTTLE + 1}, {FIRE2, fire_ids::BOTTLE + 1}},
      {"warning backgrounds",
       {WARN1, warning_ids::ENGINE_1_BACKGROUND},
       {WARN2, warning_ids::ENGINE_2_BACKGROUND}},
      {"warning lamps", {WARN1, warning_ids::ENGINE_1_LAMP}, {WARN2, warning_ids::ENGINE_2_LAMP}},
  };
  const char* const lamp_states[] = {"unlit", "in transit", "down"};
  for (int frame = 0; frame < 3; ++frame) {
    // Both side lamps are compared with the top lamp, which also makes them equal to each other.
    // Frame ids run on from the lamp's first id, so frame 2 compares TOP_LAMP + 2 with LEFT_LAMP +
    // 2 under the label "down".
    for (const auto& [side, lamp] :
         {std::pair{"left", gear_ids::LEFT_LAMP}, std::pair{"right", gear_ids::RIGHT_LAMP}}) {
      files.push_back({std::string("top and ") + side + " gear lamp, " + lamp_states[frame],
                       {GEAR, gear_ids::TOP_LAMP + frame},
                       {GEAR, lamp + frame}});
    }
  }
  return files;
}

INSTANTIATE_TEST_SUITE_P(Table, SameBytes, ::testing::ValuesIn(same_files()));

// The box's edges are inclusive on every side, and its rows count from the top of the image.
struct Part {
  std::string module;
  int id;
  Box box;
};

struct SamePart {
  std::string what;
  Part a;
  Part b;
};

std::ostream& operator<<(std::ostream& out, const SamePart& s) {
  return out << s.what << ": " << s.a.module << " " << s.a.id << " " << describe(s.a.box) << " and "
             << s.b.module << " " << s.b.id << " " << describe(s.b.box);
}

class SamePixels : public ::testing::TestWithParam<SamePart> {};

// Walks both boxes by the same offset, so the parts may sit at different places in their images.
// The boxes must lie inside the images, because Bmp::at does not check its coordinates.
TEST_P(SamePixels, PartsAreIdentical) {
  const SamePart& s = GetParam();
  // The loops take their extent from the first box alone, so unequal boxes have to stop the test
  // before any pixel is read.
  ASSERT_EQ(s.a.box.width(), s.b.box.width());
  ASSERT_EQ(s.a.box.bottom - s.a.box.top, s.b.box.bottom - s.b.box.top);
  const Bmp& a = bitmap(s.a.module, s.a.id);
  const Bmp& b = bitmap(s.b.module, s.b.id);
  int differing = 0;
  for (int dy = 0; dy <= s.a.box.bottom - s.a.box.top; ++dy) {
    for (int dx = 0; dx < s.a.box.width(); ++dx) {
      const Colour ca = a.at(s.a.box.left + dx, s.a.box.top + dy);
      const Colour cb = b.at(s.b.box.left + dx, s.b.box.top + dy);
      // The count goes up only when the colours differ, and only the first difference is printed.
      // The check after the loops reports the total, so a shifted part does not flood the log.
      if (ca != cb && differing++ == 0) {
        ADD_FAILURE() << "first difference at offset (" << dx << ", " << dy << "): " << describe(ca)
                      << " against " << describe(cb);
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

// Moving parts are compared with their own frame 0, so a lever must keep its look while it changes
// position.
std::vector<SamePart> same_parts() {
  const std::string& throttle = THROTTLE;
  std::vector<SamePart> parts;
  // The row where the knob starts in each frame. Each box is 45 rows high with both ends counted,
  // so frame 1 compares rows 181-225 with rows 115-159 of frame 0.
  const int knob_tops[] = {115, 181, 253, 305};
  for (int frame = 1; frame < 4; ++frame) {
    parts.push_back({"flap knob, frame " + std::to_string(frame),
                     {throttle, throttle_ids::FLAP_LEVER, {8, knob_tops[0], 34, knob_tops[0] + 44}},
                     {throttle,
                      throttle_ids::FLAP_LEVER + frame,
                      {8, knob_tops[frame], 34, knob_tops[frame] + 44}}});
  }
  // The same scheme with boxes of 71 rows: frame 2 compares rows 216-286 with rows 1-71.
  const int handle_tops[] = {1, 66, 216};
  for (int frame = 1; frame < 3; ++frame) {
    parts.push_back(
        {"speed-brake handle, frame " + std::to_string(frame),
         {throttle, throttle_ids::SPEED_BRAKE_LEVER, {3, handle_tops[0], 41, handle_tops[0] + 70}},
         {throttle,
          throttle_ids::SPEED_BRAKE_LEVER + frame,
          {3, handle_tops[frame], 41, handle_tops[frame] + 70}}});
  }
  // Both boxes are 66 by 28 pixels, but the right lever's grip sits two columns and one row nearer
  // its image's origin, so (24, 4) is matched with (22, 3).
  parts.push_back({"thrust lever grips",
                   {throttle, throttle_ids::LEFT_THRUST_LEVER, {24, 4, 89, 31}},
                   {throttle, throttle_ids::RIGHT_THRUST_LEVER, {22, 3, 87, 30}}});
  // The 18 by 42 pixel part of a frame 0 lamp image that must match the housing painted into the
  // background. Each background box below has to keep that size.
  const Box face{2, 0, 19, 41};
  parts.push_back({"top housing",
                   {GEAR, gear_ids::BACKGROUND, {19, 1, 36, 42}},
                   {GEAR, gear_ids::TOP_LAMP, face}});
  parts.push_back({"left housing",
                   {GEAR, gear_ids::BACKGROUND, {1, 35, 18, 76}},
                   {GEAR, gear_ids::LEFT_LAMP, face}});
  parts.push_back({"right housing",
                   {GEAR, gear_ids::BACKGROUND, {37, 35, 54, 76}},
                   {GEAR, gear_ids::RIGHT_LAMP, face}});
  return parts;
}

INSTANTIATE_TEST_SUITE_P(Table, SamePixels, ::testing::ValuesIn(same_parts()));

// The two handle plates share their lower lines and differ only in the engine's lettering and in
// their red, the right engine's a little darker.

// The last row of the plate's first line of lettering.
int first_line_bottom(const Bmp& plate) {
  // Stays set from the first lettered row on, so blank rows above the lettering are skipped and
  // the first blank row after it ends the line. Lettering in rows 5-11 returns 11 when y reaches
  // 12.
  bool seen = false;
  for (int y = 0; y < plate.height; ++y) {
    bool lettered = false;
    for (int x = 0; x < plate.width; ++x) lettered = lettered || is_lettering(plate.at(x, y));
    if (lettered) seen = true;
    if (seen && !lettered) return y - 1;
  }
  // Reached when the lettering runs to the last row, and also when the plate has no lettering at
  // all.
  return plate.height - 1;
}

TEST(FireHandlePlates, ShareFireAndPushAndDifferInTheEngineLine) {
  const Bmp& left = bitmap(FIRE1, fire_ids::LEFT_HANDLE + 1);
  const Bmp& right = bitmap(FIRE2, fire_ids::RIGHT_HANDLE + 1);
  const int engine_line_bottom = first_line_bottom(left);
  // One row number splits both plates below, so their first lines must end on the same row.
  ASSERT_EQ(engine_line_bottom, first_line_bottom(right));
  int engine_line_differences = 0;
  for (int y = 0; y < left.height; ++y) {
    for (int x = 0; x < left.width; ++x) {
      const bool l = is_lettering(left.at(x, y));
      const bool r = is_lettering(right.at(x, y));
      if (y <= engine_line_bottom) {
        // Differences are wanted in this line, so they are counted here, while in the rows below
        // each one is a failure.
        engine_line_differences += l != r ? 1 : 0;
      } else {
        EXPECT_EQ(l, r) << "lettering differs at (" << x << ", " << y << ")";
      }
    }
  }
  EXPECT_GT(engine_line_differences, 0) << "LH ENG and RH ENG look the same";
}

// One pixel stands for the whole plate, so its position must stay clear of both lettering and
// edge.
Colour plate_colour(const Bmp& plate) {
  // Below the lettering, inside the bevel.
  return plate.at(1, plate.height - 2);
}

TEST(FireHandlePlates, AreDarkRedTheRightOneDarker) {
  const Colour left = plate_colour(bitmap(FIRE1, fire_ids::LEFT_HANDLE + 1));
  const Colour right = plate_colour(bitmap(FIRE2, fire_ids::RIGHT_HANDLE + 1));
  for (const Colour c : {left, right}) {
    EXPECT_GT(c.r, 90) << describe(c);
    EXPECT_LT(c.r, 220) << describe(c);
    // Red must exceed three times green and blue together: (120, 15, 10) gives 75 and passes,
    // (120, 30, 15) gives 135 and fails.
    EXPECT_LT(3 * (c.g + c.b), c.r) << describe(c) << " is not red";
  }
  EXPECT_LT(luma(right), luma(left)) << describe(right) << " against " << describe(left);
}

}  // namespace
}  // namespace art_test
