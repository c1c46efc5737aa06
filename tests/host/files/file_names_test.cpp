// Names found as Windows finds them: without case, '\' as '/', two files alike but for case
// refused, a slip of a letter offered as "did you mean".
#include "host/files/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(FileNames, MatchWithoutCaseAndOfferANearNameOnlyForASlip) {
  const std::vector<std::string> names = {"zep_k_throttle.gau", "Other.GAU", "b.gau", "B.gau"};
  // An empty found or nearest stands for no value, which value_or("") below turns into the same
  // empty string.
  struct Case {
    const char* wanted;
    const char* found;
    std::vector<std::string> alike;
    const char* nearest;
  };
  // b.GAU fits two names but for case, so neither is picked and both come back in alike, in the
  // order of the list. A name with one or two letters missing is not found either, but the full
  // name is offered as nearest.
  const Case cases[] = {
      {"ZEP_K_Throttle.gau", "zep_k_throttle.gau", {}, ""},
      {"other.gau", "Other.GAU", {}, ""},
      {"b.GAU", "", {"b.gau", "B.gau"}, ""},
      {"zep_k_throtle.gau", "", {}, "zep_k_throttle.gau"},
      {"zep_k_thrott.gau", "", {}, "zep_k_throttle.gau"},
      {"zep_k_thr.gau", "", {}, ""},  // three letters off: another name
      {"c.gau", "", {}, ""},          // short names get no guess
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    const host::NameMatch m = host::match_name(names, c.wanted);
    EXPECT_EQ(m.found.value_or(""), c.found);
    EXPECT_EQ(m.alike, c.alike);
    EXPECT_EQ(m.nearest.value_or(""), c.nearest);
  }
  EXPECT_TRUE(host::same_name("Art\\Back.bmp", "art/back.BMP"));
  EXPECT_FALSE(host::same_name("art/back.bmp", "art/back.bm"));
}

TEST(FileNames, FindAFileOnDiskAsWindowsWould) {
  const test_support::ScratchFolder scratch{"host_file_names_test"};
  const fs::path dir = scratch.path();
  fs::create_directories(dir / "Sub");
  std::ofstream(dir / "Sub" / "Gauge.gau") << "x";
  // Two files whose names differ only in case can exist side by side only on a case-sensitive file
  // system, which this test needs.
  std::ofstream(dir / "twice.gau") << "x";
  std::ofstream(dir / "TWICE.gau") << "x";
  const std::string folder = dir.string();

  // The path comes back with the spelling on disk and forward slashes, not with the spelling asked
  // for.
  EXPECT_EQ(host::find_file(folder, "sub\\GAUGE.GAU").path, folder + "/Sub/Gauge.gau");
  EXPECT_EQ(host::find_file(folder, "./Sub/gauge.gau").path, folder + "/Sub/Gauge.gau");
  const host::FoundFile alike = host::find_file(folder, "Twice.gau");
  EXPECT_EQ(alike.path, "");
  EXPECT_EQ(alike.why_not,
            "'TWICE.gau' and 'twice.gau' differ only in case, and Windows would not tell them "
            "apart; rename one");
  // The folder part matches without case, so the search gets as far as Sub, and the near name is
  // sought there.
  const host::FoundFile slip = host::find_file(folder, "sub/gauges.gau");
  EXPECT_EQ(slip.path, "");
  EXPECT_EQ(slip.nearest, "Gauge.gau");
  EXPECT_EQ(slip.looked_in, folder + "/Sub");
  // No folder is called nowhere, so looked_in stays at the last folder reached, the starting one.
  EXPECT_EQ(host::find_file(folder, "nowhere/gauge.gau").looked_in, folder);
  fs::remove_all(dir);
}

}  // namespace
