// Every bitmap is a plain Windows BMP the host can load: the right size and depth, uncompressed,
// every header field and every padding byte fixed; and each module holds exactly its bitmaps.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <utility>

#include "gauges/engine_fire/resource_ids.h"
#include "gauges/engine_warning/resource_ids.h"
#include "gauges/gear_lights/resource_ids.h"
#include "gauges/throttle/resource_ids.h"
#include "tests/art_generator/art_files.h"
#include "tests/art_generator/bitmap_catalogue.h"

namespace art_test {
namespace {

// One test per catalogue entry. The parameter holds the expected size and depth, and the file
// itself is fetched inside the test body.
class BitmapFormat : public ::testing::TestWithParam<ExpectedBitmap> {};

TEST_P(BitmapFormat, IsAnUncompressedBottomUpBmpOfItsSizeAndDepth) {
  const ExpectedBitmap& e = GetParam();
  const Bmp& bmp = bitmap(e.module, e.id);
  // BMP rows are padded to a multiple of four bytes, so the count is rounded up. A 27-pixel row at
  // 24 bits is 81 bytes and gives (81 + 3) / 4 * 4 = 84; at 8 bits it is 27 and gives 28.
  const std::uint32_t row_bytes =
      (static_cast<std::uint32_t>(e.width * e.bits_per_pixel / 8) + 3) / 4 * 4;
  // An 8-bit file carries 256 entries of four bytes, so its pixels start at 14 + 40 + 1024 = 1078.
  // A 24-bit file has no palette and starts at 54.
  const std::uint32_t palette_bytes = e.bits_per_pixel == 8 ? 256 * 4 : 0;

  EXPECT_EQ(bmp.signature, 0x4D42u);  // "BM"
  EXPECT_EQ(bmp.file_size, bmp.bytes.size());
  EXPECT_EQ(bmp.reserved, 0u);
  EXPECT_EQ(bmp.pixel_offset, 14u + 40u + palette_bytes);
  EXPECT_EQ(bmp.width, e.width);
  EXPECT_EQ(bmp.height, e.height);
  EXPECT_EQ(bmp.planes, 1u);
  EXPECT_EQ(bmp.bits_per_pixel, e.bits_per_pixel);
  EXPECT_EQ(bmp.compression, 0u);
  EXPECT_EQ(bmp.image_size, row_bytes * static_cast<std::uint32_t>(e.height));
  // With the offset and image size already pinned, this leaves no room for stray bytes after the
  // last row.
  EXPECT_EQ(bmp.bytes.size(), bmp.pixel_offset + bmp.image_size);
  EXPECT_EQ(bmp.colours_important, 0u);
  EXPECT_TRUE(bmp.row_padding_zero);
  if (e.bits_per_pixel == 8) {
    // The reader also takes 0 to mean 256 entries, so the explicit 256 has to be checked here.
    EXPECT_EQ(bmp.colours_used, 256u);
    EXPECT_EQ(bmp.palette.size(), 256u);
    EXPECT_TRUE(bmp.palette_reserved_bytes_zero);
  } else {
    EXPECT_EQ(bmp.colours_used, 0u);
    EXPECT_TRUE(bmp.palette.empty());
  }
}

// GoogleTest needs each generated name to be unique and made of letters, digits and underscores,
// so a module and id pair may appear only once in the catalogue.
std::string name_of(const ::testing::TestParamInfo<ExpectedBitmap>& info) {
  return info.param.module + "_" + std::to_string(info.param.id);
}

INSTANTIATE_TEST_SUITE_P(EveryBitmap, BitmapFormat, ::testing::ValuesIn(expected_bitmaps()),
                         name_of);

TEST(ModuleArtDirectory, HoldsItsBitmapsAndResourceScriptAndNothingElse) {
  for (const std::string& module : modules()) {
    SCOPED_TRACE(module);
    std::set<std::string> expected = {"bitmaps.rc"};
    for (const ExpectedBitmap& e : expected_bitmaps()) {
      if (e.module == module) expected.insert(std::to_string(e.id) + ".bmp");
    }
    // Comparing whole sets catches a missing bitmap and a leftover file alike. A subdirectory
    // would count as an extra entry too.
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(art_dir() / module)) {
      found.insert(entry.path().filename().string());
    }
    EXPECT_EQ(found, expected);
  }
}

// The tables the build reads to know which files the generator makes, against the catalogue.
TEST(ResourceIdTables, NameEveryBitmapOfTheirModule) {
  using resource_ids::BitmapRun;
  const std::pair<std::string, std::span<const BitmapRun>> tables[] = {
      {"zep_k_throttle", resource_ids::throttle::zep_k_throttle_bitmaps},
      {"zep_k_engfire1", resource_ids::engine_fire::zep_k_engfire1_bitmaps},
      {"zep_k_engfire2", resource_ids::engine_fire::zep_k_engfire2_bitmaps},
      {"zepk_gearlights", resource_ids::gear_lights::zepk_gearlights_bitmaps},
      {"zep_k_engwarn1_center", resource_ids::engine_warning::zep_k_engwarn1_center_bitmaps},
      {"zep_k_engwarn2_center", resource_ids::engine_warning::zep_k_engwarn2_center_bitmaps},
  };
  // A module added to the catalogue but not to the list above fails here instead of going
  // unchecked.
  ASSERT_EQ(std::size(tables), modules().size());
  for (const auto& [module, runs] : tables) {
    // A multiset keeps repeats, so two runs that overlap on one id fail the comparison; a plain
    // set would hide that.
    std::multiset<int> listed;
    for (const BitmapRun& run : runs) {
      // A run is a first id and a count: id 100 with count 3 lists 100, 101 and 102.
      for (int i = 0; i < run.count; ++i) listed.insert(run.id + i);
    }
    std::multiset<int> catalogued;
    for (const ExpectedBitmap& e : expected_bitmaps()) {
      if (e.module == module) catalogued.insert(e.id);
    }
    EXPECT_EQ(listed, catalogued) << module;
  }
}

// Frames take consecutive ids, so frame one would be the lamp's id plus 1. The ids are spelled out
// here, so this holds even if the catalogue came to list such a file.
TEST(ModuleArtDirectory, WarningLampsHaveNoFrameOneBitmap) {
  EXPECT_FALSE(std::filesystem::exists(
      bitmap_path("zep_k_engwarn1_center", resource_ids::engine_warning::ENGINE_1_LAMP + 1)));
  EXPECT_FALSE(std::filesystem::exists(
      bitmap_path("zep_k_engwarn2_center", resource_ids::engine_warning::ENGINE_2_LAMP + 1)));
}

}  // namespace
}  // namespace art_test
