// The fixture module under the real loader, with no PanelTone beside this program but one planted
// in the current directory and on PATH, where anyone could put it.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "tests/frame/loaded_fixture.h"

namespace {

class PlantedPanelTone : public ::testing::Test {
 protected:
  void SetUp() override {
    // Wide: the ANSI code page cannot spell every folder a clone may be in.
    ASSERT_TRUE(SetCurrentDirectoryW(L"" PLANTED_DIRECTORY));
    wchar_t path[32768];
    const DWORD n = GetEnvironmentVariableW(L"PATH", path, std::size(path));
    const std::wstring with_plant =
        std::wstring(L"" PLANTED_DIRECTORY L";") + std::wstring(path, n);
    ASSERT_TRUE(SetEnvironmentVariableW(L"PATH", with_plant.c_str()));
  }
};

TEST_F(PlantedPanelTone, IsNeverLoadedAndEveryCodeStillWorks) {
  LoadedFixture gauge;
  ASSERT_NE(gauge.header, nullptr);
  gauge.connect();
  sent_events.clear();
  gauge.drive_a_whole_life();
  EXPECT_FALSE(panel_tone_is_loaded());
  EXPECT_EQ(sent_events.size(), 2u) << "the gauge works the same without the library";
}

TEST_F(PlantedPanelTone, WouldBeLoadedByABareNameSearch) {
  // Shows that the plant is real: the default search order finds it.
  HMODULE planted = LoadLibraryW(L"PanelTone");
  EXPECT_NE(planted, nullptr);
  if (planted != nullptr) FreeLibrary(planted);
}

TEST(NoPanelToneAnywhere, EveryCodeWorks) {
  LoadedFixture gauge;
  ASSERT_NE(gauge.header, nullptr);
  gauge.connect();
  sent_events.clear();
  looked_up_tokens.clear();
  gauge.drive_a_whole_life();
  gauge.serve(PANEL_SERVICE_PRE_INITIALIZE);
  gauge.serve(PANEL_SERVICE_PRE_KILL);
  EXPECT_FALSE(panel_tone_is_loaded());
  EXPECT_EQ(sent_events.size(), 2u);
  EXPECT_EQ(looked_up_tokens.size(), 2u);
}

}  // namespace
