// The exact constraints on the art: what must be transparent, what must never be, where each
// part lies, and the colours that are fixed. One row per constraint.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <tuple>

#include "tests/art_generator/art_files.h"
#include "tests/art_generator/pixel_checks.h"
#include "tests/art_generator/shipped_modules.h"

namespace art_test {
namespace {

// One test case: a bitmap and a check to run on it. The check returns an empty string when the
// constraint holds and otherwise a text saying what is wrong.
struct Constraint {
  std::string what;
  std::string module;
  int id;
  Check check;
};

// Lets GoogleTest print a case by module, id and wording instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Constraint& c) {
  return out << c.module << " " << c.id << ": " << c.what;
}

constexpr Colour FACE{60, 61, 71};
constexpr Colour RED{255, 0, 0};
constexpr Colour GREEN{0, 255, 0};
// Besides being the lamp body's exact colour, this supplies two thresholds below: its blue value,
// 6, and its luma.
constexpr Colour AMBER{250, 127, 6};
constexpr Colour CREAM{244, 233, 222};
constexpr Colour BOTTLE_BEVEL_LIGHT{175, 176, 179};
constexpr Colour BOTTLE_BEVEL_DARK{68, 69, 72};

// ---- throttle quadrant

void add_throttle(std::vector<Constraint>& t) {
  // This band and the face below it split the 400 rows at row 90, so together they fix the face's
  // top edge. The face may hold no black pixel at all, which means that even the slots have to be
  // dark without being black.
  t.push_back({"transparent band above the face", THROTTLE, throttle_ids::BACKGROUND,
               all_black(rows(0, 89))});
  t.push_back({"panel face", THROTTLE, throttle_ids::BACKGROUND, no_black(rows(90, 399))});
  t.push_back(
      {"panel face is grey", THROTTLE, throttle_ids::BACKGROUND, tone(rows(90, 399), 60, 140, 12)});

  // Boxes are given as left, top, right, bottom, with both ends included: the speed-brake slot,
  // columns 23 to 65, is 43 pixels wide.
  const std::array<std::pair<const char*, Box>, 4> slots = {{
      {"speed-brake slot", {23, 100, 65, 355}},
      {"left thrust slot", {104, 100, 151, 387}},
      {"right thrust slot", {208, 100, 255, 387}},
      {"flap slot", {294, 100, 317, 356}},
  }};
  for (const auto& [name, box] : slots)
    t.push_back({name, THROTTLE, throttle_ids::BACKGROUND, dark_groove(box)});

  const std::array<std::pair<const char*, Box>, 8> marks = {{
      {"top stop mark", {9, 110, 27, 143}},
      {"bottom stop mark", {9, 312, 26, 344}},
      {"S P D", {7, 174, 14, 213}},
      {"B R K", {7, 235, 14, 274}},
      {"THRUST", {178, 217, 185, 301}},
      {"UP", {320, 137, 336, 145}},
      {"FLAPS", {326, 195, 332, 264}},
      {"DN", {320, 317, 336, 325}},
  }};
  for (const auto& [name, box] : marks)
    t.push_back({name, THROTTLE, throttle_ids::BACKGROUND, marking(box)});

  const std::array<std::pair<int, int>, 5> tick_rows = {
      {{111, 115}, {128, 132}, {156, 160}, {191, 195}, {328, 335}}};
  const std::array<std::pair<int, int>, 4> tick_columns = {
      {{86, 105}, {152, 171}, {190, 209}, {257, 275}}};
  for (const auto& [top, bottom] : tick_rows) {
    // Five heights by four columns make twenty ticks. The box goes into the wording because the
    // wording becomes part of the test's name, which has to be unique.
    for (const auto& [left, right] : tick_columns) {
      const Box tick{left, top, right, bottom};
      t.push_back(
          {"thrust tick at " + describe(tick), THROTTLE, throttle_ids::BACKGROUND, marking(tick)});
    }
  }

  // The knob's top row in each frame. The gaps are uneven (66, 72 and 52 rows), so the positions
  // cannot be computed from the frame number.
  const std::array<int, 4> knob_tops = {115, 181, 253, 305};
  for (int frame = 0; frame < 4; ++frame) {
    const Box knob{8, knob_tops[frame], 34, knob_tops[frame] + 44};
    // The search covers the bitmap's full height while the box is only 45 rows high, so a stray
    // pixel elsewhere would widen the bounds and fail.
    t.push_back({"flap knob alone", THROTTLE, throttle_ids::FLAP_LEVER + frame,
                 ink_bounds(rows(0, 399), knob)});
    t.push_back(
        {"flap knob is grey", THROTTLE, throttle_ids::FLAP_LEVER + frame, tone(knob, 90, 200, 8)});
  }

  struct Lever {
    int id;
    Box grip;
    Box block;
  };
  for (const Lever& lever :
       {Lever{throttle_ids::LEFT_THRUST_LEVER, {24, 4, 89, 31}, {2, 120, 97, 189}},
        Lever{throttle_ids::RIGHT_THRUST_LEVER, {22, 3, 87, 30}, {2, 120, 95, 189}}}) {
    // The shaft fills the rows between the grip and the block, which starts at row 120: rows 32 to
    // 119 for the left lever and 31 to 119 for the right.
    const Box shaft = rows(lever.grip.bottom + 1, 119);
    // The top seven rows of the grip, at its full width; for the left lever, rows 4 to 10.
    const Box bar = {lever.grip.left, lever.grip.top, lever.grip.right, lever.grip.top + 6};
    // Only the grip's last row, where it has to have narrowed already to meet the shaft.
    const Box stem_foot = rows(lever.grip.bottom, lever.grip.bottom);
    t.push_back({"grip alone above the shaft", THROTTLE, lever.id,
                 ink_bounds(rows(0, lever.grip.bottom), lever.grip)});
    t.push_back({"grip's cross bar spans it", THROTTLE, lever.id,
                 ink_bounds(rows(bar.top, bar.bottom), bar)});
    t.push_back({"grip narrows to a stem", THROTTLE, lever.id, ink_in_every_row(stem_foot, 30)});
    t.push_back({"narrower shaft", THROTTLE, lever.id, ink_in_every_row(shaft, 30)});
    // Searched down to the bitmap's end, so the rows below the block, from 190 on, must be empty.
    t.push_back({"block alone below the shaft", THROTTLE, lever.id,
                 ink_bounds(rows(120, WHOLE), lever.block)});
    // A box of one pixel, the block's top left corner. The bounds check above still needs ink
    // along the block's edges, so only the corner itself may be missing.
    t.push_back(
        {"block has rounded corners", THROTTLE, lever.id,
         all_black({lever.block.left, lever.block.top, lever.block.left, lever.block.top})});
    t.push_back({"light grey grip", THROTTLE, lever.id, tone(bar, 150, 255, 10)});
    t.push_back({"grey shaft", THROTTLE, lever.id, tone(shaft, 90, 180, 10)});
    t.push_back({"dark grey block", THROTTLE, lever.id, tone(lever.block, 20, 95, 10)});
  }

  // The handle is 71 rows high in each frame and the shaft starts on the row after it, so these
  // two numbers fix the whole layout. Frame 0 has its handle in rows 1 to 71 and its shaft in rows
  // 72 to 136; in frame 2 they are rows 216 to 286 and 287 to 316.
  struct Brake {
    int handle_top;
    int shaft_end;
  };
  const std::array<Brake, 3> brakes = {{{1, 136}, {66, 186}, {216, 316}}};
  for (int frame = 0; frame < 3; ++frame) {
    const Brake& b = brakes[frame];
    const int id = throttle_ids::SPEED_BRAKE_LEVER + frame;
    const Box handle{3, b.handle_top, 41, b.handle_top + 70};
    const Box shaft{29, b.handle_top + 71, 42, b.shaft_end};
    // This check and the next split the bitmap at the handle's last row, so between them no ink
    // can lie outside the two boxes.
    t.push_back({"handle alone", THROTTLE, id, ink_bounds(rows(0, handle.bottom), handle)});
    t.push_back(
        {"shaft below the handle", THROTTLE, id, ink_bounds(rows(shaft.top, WHOLE), shaft)});
    t.push_back({"solid shaft", THROTTLE, id, no_black(shaft)});
    t.push_back({"light stripe across the handle's top", THROTTLE, id,
                 tone({handle.left, handle.top, handle.right, handle.top + 4}, 150, 255, 12)});
    // Starts 12 rows below the handle's top. The stripe takes the first five rows, and the seven
    // in between are left out of both tone checks.
    t.push_back({"dark handle", THROTTLE, id,
                 tone({handle.left, handle.top + 12, handle.right, handle.bottom}, 20, 100, 10)});
    t.push_back({"light grey shaft", THROTTLE, id, tone(shaft, 140, 240, 10)});
  }
}

// ---- fire handles

void add_fire_handles(std::vector<Constraint>& t) {
  for (const auto& [module, background, handle] :
       {std::tuple{FIRE1, fire_ids::LEFT_BACKGROUND, fire_ids::LEFT_HANDLE},
        std::tuple{FIRE2, fire_ids::RIGHT_BACKGROUND, fire_ids::RIGHT_HANDLE}}) {
    // Black is transparent, so the background and both unlit frames draw nothing and leave the
    // panel's own bitmap showing.
    t.push_back({"background", module, background, all_black(rows(0, WHOLE))});
    t.push_back({"unlit handle", module, handle, all_black(rows(0, WHOLE))});
    t.push_back({"unlit bottle", module, fire_ids::BOTTLE, all_black(rows(0, WHOLE))});
    // A lit plate must cover its whole rectangle: one black pixel, even inside a letter, would let
    // the panel show through.
    t.push_back({"lit handle plate", module, handle + 1, no_black(rows(0, WHOLE))});
    t.push_back({"three centred lines of white capitals", module, handle + 1,
                 centred_lines(is_lettering, 3)});
    t.push_back({"lit bottle plate", module, fire_ids::BOTTLE + 1, no_black(rows(0, WHOLE))});
    t.push_back(
        {"mid-grey bottle plate", module, fire_ids::BOTTLE + 1, tone(rows(0, WHOLE), 100, 170, 8)});
    t.push_back({"three centred lines of light capitals", module, fire_ids::BOTTLE + 1,
                 centred_lines(is_lettering, 3)});
    // Unbroken: no letter runs onto it.
    for (const auto& [edge, box, colour] :
         {std::tuple{"top", Box{0, 0, 25, 0}, BOTTLE_BEVEL_LIGHT},
          std::tuple{"left", Box{0, 1, 0, 24}, BOTTLE_BEVEL_LIGHT},
          std::tuple{"bottom", Box{0, 25, 25, 25}, BOTTLE_BEVEL_DARK},
          std::tuple{"right", Box{25, 1, 25, 24}, BOTTLE_BEVEL_DARK}}) {
      // The top and bottom edges own the corners and the sides run from row 1 to row 24, so the
      // four boxes cover the 26 by 26 plate's border of 100 pixels once each. The top right corner
      // is therefore light and the bottom left one dark.
      t.push_back({std::string("bottle plate's ") + edge + " bevel", module, fire_ids::BOTTLE + 1,
                   all_colour(box, colour)});
    }
  }
}

// ---- gear lights

bool in_lamp_margin(int x, int y) {
  // Columns 2 and 19 are the face's outer columns, and rows 0 and 41 its first and last, so this
  // picks the face's four corner pixels.
  const bool face_corner = (x == 2 || x == 19) && (y == 0 || y == 41);
  return x < 2 || x > 19 || face_corner;
}

void add_gear_lights(std::vector<Constraint>& t) {
  const std::string& gear = GEAR;
  const std::array<Box, 3> housings = {{{19, 1, 36, 42}, {1, 35, 18, 76}, {37, 35, 54, 76}}};
  // The check holds its own copy of the housings because it runs after this function has returned.
  // The count follows from the sizes: 56 by 78 is 4368 pixels, less three housings of 18 by 42
  // (2268), plus their 12 black corners, makes 2112.
  t.push_back({"black outside the three housings and at their corners", gear, gear_ids::BACKGROUND,
               black_exactly(
                   [housings](int x, int y) {
                     // The housings do not overlap, so the first one that contains the pixel
                     // settles the answer.
                     for (const Box& h : housings) {
                       if (!h.contains(x, y)) continue;
                       return (x == h.left || x == h.right) && (y == h.top || y == h.bottom);
                     }
                     return true;
                   },
                   2112)});

  for (int lamp : {gear_ids::TOP_LAMP, gear_ids::LEFT_LAMP, gear_ids::RIGHT_LAMP}) {
    for (int frame = 0; frame < 3; ++frame) {
      const int id = lamp + frame;
      // 172 is four margin columns of 42 pixels, 168, plus the four face corners.
      t.push_back({"black margins and face corners", gear, id, black_exactly(in_lamp_margin, 172)});
      // The side bevels skip rows 0 and 41, where the black corners are; the top and bottom bevels
      // likewise keep to columns 3 to 18.
      t.push_back({"left bevel", gear, id, all_colour({2, 1, 2, 40}, {100, 100, 107})});
      t.push_back({"right bevel", gear, id, all_colour({19, 1, 19, 40}, {123, 123, 130})});
      t.push_back({"top bevel", gear, id, all_colour({3, 0, 18, 0}, {75, 75, 81})});
      t.push_back({"bottom bevel", gear, id, all_colour({3, 41, 18, 41}, {75, 75, 81})});
      t.push_back(
          {"line inside the left bevel", gear, id, all_colour({3, 1, 3, 40}, {59, 60, 67})});
    }
    // Frame 0 is unlit, frame 1 carries the red legend and frame 2 the green. The face starts at
    // column 4 because column 3 is the line inside the left bevel.
    t.push_back({"unlit face", gear, lamp, all_colour({4, 1, 18, 40}, FACE)});
    // With just two colours allowed, the letters cannot have blended or softened edges.
    t.push_back(
        {"red legend on the face", gear, lamp + 1, only_colours({4, 1, 18, 40}, {FACE, RED})});
    t.push_back(
        {"green legend on the face", gear, lamp + 2, only_colours({4, 1, 18, 40}, {FACE, GREEN})});
    // Adds one constraint per letter of a legend that runs down the lamp. Letters are seven rows
    // high and start eight rows apart, so the searched rows, one more on each side, take in the
    // blank gaps but not the next letter. For the first red letter that is rows 5 to 13, and the
    // second starts at 14. The letter at index w_letter is five pixels wide, the others four.
    const auto letters = [&](int id, Colour c, std::array<int, 4> tops, int w_letter) {
      for (int i = 0; i < 4; ++i) {
        const int right = i == w_letter ? 13 : 12;
        const Box letter{9, tops[i], right, tops[i] + 6};
        t.push_back({"legend letter " + std::to_string(i + 1), gear, id,
                     bounds(
                         rows(tops[i] - 1, tops[i] + 7), [c](Colour p) { return p == c; }, letter,
                         describe(c))});
      }
    };
    // No index equals -1, so the four red letters share one width; in the green legend the third
    // is wider.
    letters(lamp + 1, RED, {6, 14, 22, 30}, -1);
    letters(lamp + 2, GREEN, {5, 13, 21, 29}, 2);
  }
}

// ---- warning lamps

bool in_lamp_corner(int x, int y) {
  // Listed pixel by pixel because the corners are not symmetrical: three of them lose three pixels
  // and the bottom right one loses four. The count of 13 is given again where the check is added.
  constexpr std::array<std::pair<int, int>, 13> corners = {{{0, 0},
                                                            {1, 0},
                                                            {0, 1},
                                                            {11, 0},
                                                            {12, 0},
                                                            {12, 1},
                                                            {0, 11},
                                                            {0, 12},
                                                            {1, 12},
                                                            {12, 10},
                                                            {12, 11},
                                                            {11, 12},
                                                            {12, 12}}};
  return std::find(corners.begin(), corners.end(), std::pair{x, y}) != corners.end();
}

// The same two boxes are written out in cream_only_in_highlights(), so they have to change
// together.
bool in_highlight(int x, int y) {
  return Box{9, 3, 11, 5}.contains(x, y) || Box{1, 6, 3, 10}.contains(x, y);
}

Check body_colour_inside() {
  return [](const Bmp& bmp) -> std::string {
    for (int y = 0; y < bmp.height; ++y) {
      for (int x = 0; x < bmp.width; ++x) {
        // A disc of radius 4 around the centre pixel (6, 6) of the 13 by 13 lamp. (10, 6) is in,
        // at 16, and (9, 9) is out, at 18, which leaves the ring outside free to shade.
        const bool inner = (x - 6) * (x - 6) + (y - 6) * (y - 6) <= 16;
        if (inner && !in_highlight(x, y) && bmp.at(x, y) != AMBER) {
          return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                 describe(bmp.at(x, y)) + ", not the body colour";
        }
      }
    }
    return {};
  };
}

// Works in two passes: the brightest pixel of each highlight must be exactly CREAM, then the pale
// pixels must be those of the two boxes and no others.
Check cream_only_in_highlights() {
  return [](const Bmp& bmp) -> std::string {
    for (const Box& h : {Box{9, 3, 11, 5}, Box{1, 6, 3, 10}}) {
      // Starts at black, so a highlight with nothing painted in it is reported as peaking at
      // black.
      Colour brightest{};
      for (int y = h.top; y <= h.bottom; ++y) {
        for (int x = h.left; x <= h.right; ++x) {
          if (luma(bmp.at(x, y)) > luma(brightest)) brightest = bmp.at(x, y);
        }
      }
      if (brightest != CREAM)
        return "the highlight at " + describe(h) + " peaks at " + describe(brightest);
    }
    for (int y = 0; y < bmp.height; ++y) {
      for (int x = 0; x < bmp.width; ++x) {
        // Blue tells the two apart: the body has 6 and CREAM 222. A highlight may fade toward its
        // rim, but each of its pixels must keep more blue than the body, and no pixel outside may
        // exceed 6.
        const bool pale = bmp.at(x, y).b > AMBER.b;
        if (pale != in_highlight(x, y)) {
          return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                 describe(bmp.at(x, y)) + (pale ? ": pale outside a highlight" : ": not pale");
        }
      }
    }
    return {};
  };
}

Check edge_darker_than_body() {
  return [](const Bmp& bmp) -> std::string {
    // Each step tests one pixel on each of the four sides. The corners come up twice, which does
    // no harm.
    for (int i = 0; i < 13; ++i) {
      for (const auto& [x, y] :
           {std::pair{i, 0}, std::pair{i, 12}, std::pair{0, i}, std::pair{12, i}}) {
        const Colour c = bmp.at(x, y);
        // An edge pixel may have at most four fifths of the body's luma; multiplying both sides
        // avoids a fraction. Black pixels are skipped, as the corner check covers them, and
        // neither highlight reaches the edge.
        if (!is_black(c) && 5 * luma(c) > 4 * luma(AMBER)) {
          return "edge pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                 describe(c) + ", not darker than the body";
        }
      }
    }
    return {};
  };
}

void add_warning_lamps(std::vector<Constraint>& t) {
  for (const auto& [module, background, lamp] :
       {std::tuple{WARN1, warning_ids::ENGINE_1_BACKGROUND, warning_ids::ENGINE_1_LAMP},
        std::tuple{WARN2, warning_ids::ENGINE_2_BACKGROUND, warning_ids::ENGINE_2_LAMP}}) {
    t.push_back({"background", module, background, all_black(rows(0, WHOLE))});
    // The 13 has to equal the number of entries in in_lamp_corner's table.
    t.push_back({"thirteen black corner pixels", module, lamp, black_exactly(in_lamp_corner, 13)});
    t.push_back({"amber body", module, lamp, body_colour_inside()});
    t.push_back({"two cream highlights", module, lamp, cream_only_in_highlights()});
    t.push_back({"edge darkening toward black", module, lamp, edge_darker_than_body()});
  }
}

std::vector<Constraint> constraints() {
  std::vector<Constraint> t;
  add_throttle(t);
  add_fire_handles(t);
  add_gear_lights(t);
  add_warning_lamps(t);
  return t;
}

class ArtConstraint : public ::testing::TestWithParam<Constraint> {};

TEST_P(ArtConstraint, Holds) {
  const Constraint& c = GetParam();
  // Comparing with an empty string makes GoogleTest print the check's own description of the
  // fault. Constraints on the same bitmap share one read of its file through bitmap().
  EXPECT_EQ(c.check(bitmap(c.module, c.id)), "");
}

// GoogleTest accepts only letters, digits and underscores here and needs each name to be unique,
// so "S P D" becomes "S_P_D". Two constraints on one bitmap must therefore differ in more than
// spaces or punctuation.
std::string name_of(const ::testing::TestParamInfo<Constraint>& info) {
  std::string name = info.param.module + "_" + std::to_string(info.param.id) + "_";
  // The cast matters because isalnum is undefined for negative values, which a plain char can
  // hold.
  for (char c : info.param.what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, ArtConstraint, ::testing::ValuesIn(constraints()), name_of);

}  // namespace
}  // namespace art_test
