// The background kit against the modules' own art: each piece is the gauge's size and lies exactly
// where the gauge leaves the panel to show its hardware, dimmer than the lit art it lies under;
// and the sample panel's background has each piece where the sample places the gauge, at the
// size it draws there.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "host/panel/panel_file.h"
#include "tests/art_generator/art_files.h"
#include "tests/art_generator/pixel_checks.h"
#include "tests/art_generator/shipped_modules.h"

namespace art_test {
namespace {

const std::filesystem::path KIT = std::filesystem::path(GAUGE_MODULE_DIR) / "kit";

// The lit art of a gauge, pixel for pixel where it draws: black where nothing lit ever draws.
struct LitArt {
  int id;
  int x;
  int y;
};

struct KitCase {
  std::string module;
  int background_id;  // its size is the gauge's
  // Where the piece must paint: under the lit art, or (the throttle) where the gauge's own
  // background leaves the panel showing.
  std::vector<LitArt> lit;
  bool where_background_is_black = false;
};

std::ostream& operator<<(std::ostream& out, const KitCase& c) {
  return out << c.module;
}

std::vector<KitCase> kit_cases() {
  const auto bottle = facts::engine_fire::BOTTLE_AT;
  return {
      {THROTTLE, throttle_ids::BACKGROUND, {}, true},
      {FIRE1,
       fire_ids::LEFT_BACKGROUND,
       {{fire_ids::LEFT_HANDLE + 1, 0, 0}, {fire_ids::BOTTLE + 1, bottle.x, bottle.y}}},
      {FIRE2,
       fire_ids::RIGHT_BACKGROUND,
       {{fire_ids::RIGHT_HANDLE + 1, 0, 0}, {fire_ids::BOTTLE + 1, bottle.x, bottle.y}}},
      {GEAR, gear_ids::BACKGROUND, {{gear_ids::BACKGROUND, 0, 0}}},
      {WARN1, warning_ids::ENGINE_1_BACKGROUND, {{warning_ids::ENGINE_1_LAMP, 0, 0}}},
      {WARN2, warning_ids::ENGINE_2_BACKGROUND, {{warning_ids::ENGINE_2_LAMP, 0, 0}}},
  };
}

// The lit colour a gauge shows at (x, y), black where it shows none.
Colour lit_at(const KitCase& c, int x, int y) {
  for (const LitArt& art : c.lit) {
    const Bmp& lit = bitmap(c.module, art.id);
    const int lx = x - art.x;
    const int ly = y - art.y;
    if (lx >= 0 && ly >= 0 && lx < lit.width && ly < lit.height && !is_black(lit.at(lx, ly))) {
      return lit.at(lx, ly);
    }
  }
  return {};
}

class KitPiece : public ::testing::TestWithParam<KitCase> {};

TEST_P(KitPiece, IsTheGaugesSizeAndLiesExactlyWhereItsHardwareShowsUnlit) {
  const KitCase& c = GetParam();
  const Bmp piece = read_bmp(KIT / (c.module + ".bmp"));
  const Bmp& gauge = bitmap(c.module, c.background_id);
  ASSERT_EQ(piece.bits_per_pixel, 24);
  ASSERT_EQ(piece.width, gauge.width);
  ASSERT_EQ(piece.height, gauge.height);

  long long lit_luma = 0;
  long long unlit_luma = 0;
  for (int y = 0; y < piece.height; ++y) {
    for (int x = 0; x < piece.width; ++x) {
      const Colour lit = lit_at(c, x, y);
      const bool painted = c.where_background_is_black ? is_black(gauge.at(x, y)) : !is_black(lit);
      ASSERT_EQ(!is_black(piece.at(x, y)), painted)
          << "(" << x << ", " << y << ") is " << describe(piece.at(x, y));
      lit_luma += luma(lit);
      unlit_luma += luma(piece.at(x, y));
    }
  }
  // The gear lights' housings are the same lit or not; a lamp or plate that lights is dimmer unlit.
  if (c.module == GEAR) {
    EXPECT_TRUE(piece.pixels == gauge.pixels) << "the unlit lamps are not the gauge's housings";
  } else if (!c.where_background_is_black) {
    EXPECT_LT(unlit_luma * 10, lit_luma * 6) << "unlit is not clearly dimmer than lit";
  }

  // The PNG: an 8-bit RGB image of the same size.
  const std::vector<std::uint8_t> png = read_file(KIT / (c.module + ".png"));
  ASSERT_GE(png.size(), 26u);
  const auto be32 = [&](std::size_t at) {
    return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
  };
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(be32(16), piece.width);
  EXPECT_EQ(be32(20), piece.height);
  EXPECT_EQ(png[24], 8);  // bits per channel
  EXPECT_EQ(png[25], 2);  // RGB
}

INSTANTIATE_TEST_SUITE_P(Table, KitPiece, ::testing::ValuesIn(kit_cases()));

TEST(SampleBackground, HasEachPieceWhereTheSamplePlacesItsGaugeAtThePlacedSize) {
  std::ifstream in(GAUGE_SAMPLE_PANEL, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::vector<host::PanelWindow> windows = host::parse_panel_file(text, GAUGE_SAMPLE_PANEL);
  ASSERT_FALSE(windows.empty());
  const host::PanelWindow& window = windows.front();
  ASSERT_FALSE(window.background.empty());
  const Bmp background =
      read_bmp(std::filesystem::path(GAUGE_SAMPLE_PANEL).parent_path() / window.background);
  ASSERT_EQ(background.bits_per_pixel, 24);
  ASSERT_EQ(background.width, window.width);
  ASSERT_EQ(background.height, window.height);

  ASSERT_EQ(window.gauges.size(), 6u);
  for (const host::PanelGauge& g : window.gauges) {
    const Bmp piece = read_bmp(KIT / (g.module + ".bmp"));
    const host::Size size = host::placed_size(g, piece.width, piece.height);
    int painted = 0;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        // The pixel the host shows there when it draws the gauge at that size.
        const Colour want = piece.at(x * piece.width / size.width, y * piece.height / size.height);
        if (is_black(want)) continue;
        ++painted;
        ASSERT_EQ(background.at(g.x + x, g.y + y), want)
            << g.module << " at (" << x << ", " << y << ") of its placement";
      }
    }
    EXPECT_GT(painted, 0) << g.module;
  }
}

}  // namespace
}  // namespace art_test
