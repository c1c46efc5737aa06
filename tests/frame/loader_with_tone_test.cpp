// The fixture module under the real loader, with a PanelTone.dll beside this program.
#include <gtest/gtest.h>

#include <vector>

#include "tests/fixtures/fixture_gauge.h"
#include "tests/frame/loaded_fixture.h"

namespace {

// MAKEINTRESOURCEA turns a number into a lookup by ordinal, so matching the addresses found by
// name ties each export to its fixed ordinal.
TEST(LoadedModule, ExportsLinkageAsOrdinalOneAndImportTableAsOrdinalTwo) {
  LoadedFixture gauge;
  ASSERT_NE(gauge.linkage, nullptr);
  EXPECT_EQ(GetProcAddress(gauge.module, MAKEINTRESOURCEA(1)),
            reinterpret_cast<FARPROC>(gauge.linkage));
  EXPECT_EQ(GetProcAddress(gauge.module, MAKEINTRESOURCEA(2)),
            reinterpret_cast<FARPROC>(gauge.imports));
  EXPECT_EQ(gauge.linkage->module_id, 0x13u);
  EXPECT_EQ(gauge.linkage->link_version, 0x800u);
  EXPECT_STREQ(gauge.header->gauge_name, "fixture_gauge");
}

TEST(LoadedModule, ImportTableIsNullUntilTheHostWritesIt) {
  LoadedFixture gauge;
  ASSERT_NE(gauge.imports, nullptr);
  EXPECT_EQ(gauge.imports->panels.id, 0x0Fu);
  EXPECT_EQ(gauge.imports->panels.panels, nullptr);
  EXPECT_EQ(gauge.imports->end.id, 0u);
  EXPECT_EQ(gauge.imports->end.panels, nullptr);
  gauge.connect();
  EXPECT_NE(gauge.imports->panels.panels, nullptr);
}

TEST(LoadedModule, CallsTheHostThroughThePointerItWasGiven) {
  LoadedFixture gauge;
  ASSERT_NE(gauge.header, nullptr);
  gauge.connect();
  looked_up_tokens.clear();
  sent_events.clear();
  gauge.drive_a_whole_life();
  // Vector equality checks order and count too, so a repeated lookup or a swapped click fails.
  EXPECT_EQ(looked_up_tokens,
            (std::vector<std::uint32_t>{fixture::FIRST_FREE_TOKEN, fixture::SECOND_FREE_TOKEN}));
  EXPECT_EQ(sent_events, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                             {fixture::SINGLE_CLICK_EVENT, 1}, {fixture::REPEAT_CLICK_EVENT, 2}}));
}

// Two placements share one module: each PRE_INITIALIZE adds a hold and each PRE_KILL gives one
// back, so the library goes only at the second kill.
TEST(PanelToneBesideTheHost, IsLoadedAtPreInitializeAndGoneAfterTheLastPreKill) {
  LoadedFixture gauge;
  ASSERT_NE(gauge.header, nullptr);
  gauge.connect();
  EXPECT_FALSE(panel_tone_is_loaded());
  gauge.serve(PANEL_SERVICE_PRE_INITIALIZE);  // first placement
  EXPECT_TRUE(panel_tone_is_loaded());
  gauge.serve(PANEL_SERVICE_PRE_INITIALIZE);  // second placement
  gauge.serve(PANEL_SERVICE_PRE_UPDATE);
  gauge.serve(PANEL_SERVICE_PRE_DRAW);
  gauge.serve(PANEL_SERVICE_PRE_KILL);
  EXPECT_TRUE(panel_tone_is_loaded()) << "the second placement still holds it";
  gauge.serve(PANEL_SERVICE_PRE_KILL);
  EXPECT_FALSE(panel_tone_is_loaded());
}

// The loader's count of PanelTone, read by giving back references until it unloads; every
// reference is then gone.
int release_every_reference(HMODULE tone) {
  int references = 0;
  // The loaded check comes before each FreeLibrary, since the handle is dead once the last
  // reference goes; the limit of 100 ends the loop if the library never unloads.
  while (panel_tone_is_loaded() && references < 100) {
    FreeLibrary(tone);
    ++references;
  }
  return references;
}

struct ServiceSequence {
  const char* name;
  std::vector<std::int32_t> codes;
  int references_after;  // ours plus the binds still held
};

// Each row starts from our one reference, and a kill with no bind left must not take it:
// initialising twice and killing once leaves 1 + 2 - 1 = 2, while a lone kill leaves 1, not 0.
TEST(PanelToneBesideTheHost, AReferenceHeldElsewhereSurvivesEveryKillSequence) {
  constexpr std::int32_t I = PANEL_SERVICE_PRE_INITIALIZE;
  constexpr std::int32_t K = PANEL_SERVICE_PRE_KILL;
  const ServiceSequence sequences[] = {
      {"4 12", {I, K}, 1},
      {"4 12 12", {I, K, K}, 1},
      {"4 4 12 12", {I, I, K, K}, 1},
      {"4 4 12 12 12", {I, I, K, K, K}, 1},
      {"12", {K}, 1},
      {"4 4 12", {I, I, K}, 2},
  };
  for (const ServiceSequence& sequence : sequences) {
    // A reference left over from the previous row would spoil this row's count.
    ASSERT_FALSE(panel_tone_is_loaded()) << sequence.name;
    // Someone else's reference: the host's, another module's, the simulator's sound system's.
    const HMODULE ours = LoadLibraryExW(L"PanelTone", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    ASSERT_NE(ours, nullptr);
    {
      LoadedFixture gauge;
      ASSERT_NE(gauge.header, nullptr);
      gauge.connect();
      for (std::int32_t code : sequence.codes) gauge.serve(code);
      EXPECT_TRUE(panel_tone_is_loaded()) << sequence.name;
      // This also gives back binds the gauge has not released, as in the last row, so no service
      // code may follow it; the scope then ends and the fixture frees the gauge module.
      EXPECT_EQ(release_every_reference(ours), sequence.references_after) << sequence.name;
    }
  }
}

}  // namespace
