// The service callback's duties per code, with a counting stand-in for the library loader and a
// recording stand-in for the host's services.
#include <gtest/gtest.h>

#include <vector>

#include "frame/exports.h"
#include "frame/gauge.h"
#include "frame/service_plan.h"

namespace {

// Kept at file level because the loader consists of plain function pointers with no context
// argument. SetUp clears it, and with next_handle left null a load counts as failed.
struct LoaderLog {
  int loads = 0;
  int releases = 0;
  std::vector<void*> released;
  void* next_handle = nullptr;
};
LoaderLog loader_log;

// Counts attempts, not successes: a load that returns null still adds one.
void* counting_load() {
  ++loader_log.loads;
  return loader_log.next_handle;
}
// Keeps the handles in release order, so a test can check which handle came back as well as how
// often.
void counting_release(void* handle) {
  ++loader_log.releases;
  loader_log.released.push_back(handle);
}
constexpr frame::SoundLibraryLoader counting_loader = {counting_load, counting_release};

std::vector<std::uint32_t> looked_up;
// Stands in for the host's variable lookup. Writing ten times the id (60 gives 600) shows that the
// right variable was filled in, not merely that a call was made.
void GAUGE_CALL record_lookup(MODULE_VAR* var) {
  looked_up.push_back(var->id);
  var->value = var->id * 10.0;
}
std::int32_t GAUGE_CALL no_event(std::uint32_t, std::uint32_t) {
  return 0;
}
// The positions must match the fields of PANELS: the event sender first, then the lookup.
PANELS recording_panels = {no_event, record_lookup};

int first_draw_runs = 0;
void count_first_draw() {
  ++first_draw_runs;
}

// Resets the file-level logs and lends the module a host for the length of one test. The
// ServiceState is left to each test, because how long it lives is part of what they check.
class Service : public ::testing::Test {
 protected:
  void SetUp() override {
    loader_log = {};
    looked_up.clear();
    first_draw_runs = 0;
    // The import table holds a null pointer until a host fills it in, and the lookups in these
    // tests go through it.
    ImportTable.panels.panels = &recording_panels;
  }
  void TearDown() override { ImportTable.panels.panels = nullptr; }

  // Serves the codes in order on one state, so consecutive calls continue the same life of the
  // module and a test can look at the state in between.
  void serve_all(const frame::ServicePlan& plan, frame::ServiceState& state,
                 std::initializer_list<std::int32_t> codes) {
    for (std::int32_t code : codes) frame::serve(plan, state, counting_loader, code);
  }
};

// The plan refers to this array instead of copying it, which is why a test can read the looked-up
// values here. SetUp does not reset them.
MODULE_VAR free_vars[] = {frame::module_var(60), frame::module_var(324)};

TEST_F(Service, BindsAtPreInitializeAndReleasesTheSameHandleAtPreKill) {
  // Only the address matters: it serves as a recognisable non-null handle.
  int library = 0;
  loader_log.next_handle = &library;
  const frame::ServicePlan plan = {.binds_sound_library = true};
  frame::ServiceState state{};
  serve_all(plan, state, {PANEL_SERVICE_PRE_INITIALIZE});
  EXPECT_EQ(loader_log.loads, 1);
  EXPECT_EQ(state.sound_library, &library);
  EXPECT_EQ(loader_log.releases, 0);
  serve_all(plan, state,
            {PANEL_SERVICE_PRE_UPDATE, PANEL_SERVICE_PRE_DRAW, PANEL_SERVICE_PRE_KILL});
  EXPECT_EQ(loader_log.releases, 1);
  ASSERT_EQ(loader_log.released.size(), 1u);
  EXPECT_EQ(loader_log.released[0], &library);
}

// Both placements share one state and get the same handle, so the binds have to be counted; a mere
// loaded flag would lose one of the two releases.
TEST_F(Service, TwoPlacementsLoadTwiceAndReleaseTwice) {
  int library = 0;
  loader_log.next_handle = &library;
  const frame::ServicePlan plan = {.binds_sound_library = true};
  frame::ServiceState state{};
  serve_all(plan, state,
            {PANEL_SERVICE_PRE_INITIALIZE, PANEL_SERVICE_PRE_INITIALIZE, PANEL_SERVICE_PRE_KILL,
             PANEL_SERVICE_PRE_KILL});
  EXPECT_EQ(loader_log.loads, 2);
  EXPECT_EQ(loader_log.releases, 2);
}

// A host may send more pre-kills than pre-initializes; each release gives back one of our own
// loads, never a reference that someone else holds.
struct KillSequence {
  // Spells out the codes for failure messages: 4 is pre-initialize and 12 is pre-kill.
  const char* name;
  std::vector<std::int32_t> codes;
  // A pre-kill releases only while a bind is outstanding. In 4 12 12 4 12 the second 12 finds
  // none, so three pre-kills make two releases.
  int releases;
};

TEST_F(Service, ReleasesOnlyTheLoadsItMade) {
  constexpr std::int32_t I = PANEL_SERVICE_PRE_INITIALIZE;
  constexpr std::int32_t K = PANEL_SERVICE_PRE_KILL;
  const KillSequence sequences[] = {
      {"4 12 12", {I, K, K}, 1},
      {"4 4 12 12", {I, I, K, K}, 2},
      {"4 4 12 12 12", {I, I, K, K, K}, 2},
      {"12", {K}, 0},
      {"4 12 12 4 12", {I, K, K, I, K}, 2},
      {"4 4 12", {I, I, K}, 1},
  };
  int library = 0;
  const frame::ServicePlan plan = {.binds_sound_library = true};
  for (const KillSequence& sequence : sequences) {
    // SetUp runs once per test, not once per sequence, so the log is cleared here and the state
    // below is made anew.
    loader_log = {};
    loader_log.next_handle = &library;
    frame::ServiceState state{};
    for (std::int32_t code : sequence.codes) frame::serve(plan, state, counting_loader, code);
    EXPECT_EQ(loader_log.releases, sequence.releases) << sequence.name;
    // sound_binds must equal the loads not yet given back: 4 4 12 leaves 2 - 1 = 1, and a lone 12
    // leaves 0 rather than -1.
    EXPECT_EQ(loader_log.loads - loader_log.releases, state.sound_binds) << sequence.name;
    for (void* handle : loader_log.released) EXPECT_EQ(handle, &library) << sequence.name;
  }
}

TEST_F(Service, AFailedLoadKeepsTheBindBeforeIt) {
  int library = 0;
  const frame::ServicePlan plan = {.binds_sound_library = true};
  frame::ServiceState state{};
  loader_log.next_handle = &library;
  serve_all(plan, state, {PANEL_SERVICE_PRE_INITIALIZE});
  loader_log.next_handle = nullptr;  // the library went away for the second placement
  serve_all(plan, state,
            {PANEL_SERVICE_PRE_INITIALIZE, PANEL_SERVICE_PRE_KILL, PANEL_SERVICE_PRE_KILL});
  // The failed second load is counted as an attempt but must neither replace the stored handle nor
  // add a bind. Of the two pre-kills, one therefore releases and the other does nothing.
  EXPECT_EQ(loader_log.loads, 2);
  EXPECT_EQ(loader_log.released, std::vector<void*>{&library});
}

// SetUp leaves next_handle null, so the only load fails and the pre-kill has nothing to give back.
TEST_F(Service, ANullHandleIsNeverReleased) {
  const frame::ServicePlan plan = {.binds_sound_library = true};
  frame::ServiceState state{};
  serve_all(plan, state, {PANEL_SERVICE_PRE_INITIALIZE, PANEL_SERVICE_PRE_KILL});
  EXPECT_EQ(loader_log.loads, 1);
  EXPECT_EQ(loader_log.releases, 0);
}

TEST_F(Service, AModuleWithoutTheBindingNeverLoadsOrReleases) {
  int library = 0;
  // A usable handle is on offer, so an unwanted load would show up in the state as well as in the
  // count.
  loader_log.next_handle = &library;
  const frame::ServicePlan plan = {.binds_sound_library = false, .first_draw = count_first_draw};
  frame::ServiceState state{};
  serve_all(plan, state,
            {PANEL_SERVICE_PRE_INITIALIZE, PANEL_SERVICE_PRE_UPDATE, PANEL_SERVICE_PRE_DRAW,
             PANEL_SERVICE_PRE_KILL});
  EXPECT_EQ(loader_log.loads, 0);
  EXPECT_EQ(loader_log.releases, 0);
  EXPECT_EQ(state.sound_library, nullptr);
}

TEST_F(Service, PreUpdateLooksUpTheFreeVariablesInTheirOrder) {
  const frame::ServicePlan plan = {.free_variables = free_vars};
  frame::ServiceState state{};
  serve_all(plan, state, {PANEL_SERVICE_PRE_INITIALIZE, PANEL_SERVICE_PRE_DRAW});
  EXPECT_TRUE(looked_up.empty()) << "only pre-update refreshes";
  serve_all(plan, state, {PANEL_SERVICE_PRE_UPDATE});
  EXPECT_EQ(looked_up, (std::vector<std::uint32_t>{60, 324}));
  EXPECT_EQ(free_vars[0].value, 600.0);
  EXPECT_EQ(free_vars[1].value, 3240.0);
  // A second pre-update looks both variables up again; values are not cached between updates.
  serve_all(plan, state, {PANEL_SERVICE_PRE_UPDATE});
  EXPECT_EQ(looked_up, (std::vector<std::uint32_t>{60, 324, 60, 324}));
}

TEST_F(Service, FirstDrawRunsOnceAcrossTwoPlacements) {
  const frame::ServicePlan plan = {.first_draw = count_first_draw};
  frame::ServiceState state{};
  // Two placements of one gauge share the module's state.
  serve_all(plan, state, {PANEL_SERVICE_PRE_INITIALIZE, PANEL_SERVICE_PRE_INITIALIZE});
  EXPECT_EQ(first_draw_runs, 0) << "nothing runs before the first pre-draw";
  serve_all(plan, state, {PANEL_SERVICE_PRE_DRAW});
  EXPECT_EQ(first_draw_runs, 1);
  // The flag belongs to the shared state, not to a placement, so the kill and re-creation below do
  // not clear it.
  EXPECT_EQ(state.first_draw_done, 1);
  serve_all(plan, state,
            {PANEL_SERVICE_PRE_DRAW, PANEL_SERVICE_PRE_KILL, PANEL_SERVICE_PRE_INITIALIZE,
             PANEL_SERVICE_PRE_DRAW});
  EXPECT_EQ(first_draw_runs, 1) << "a killed and re-created placement does not run it again";
}

TEST_F(Service, CodesWithoutADutyDoNothing) {
  int library = 0;
  loader_log.next_handle = &library;
  const frame::ServicePlan plan = {
      .binds_sound_library = true, .free_variables = free_vars, .first_draw = count_first_draw};
  frame::ServiceState state{};
  // The range runs from below zero to beyond the highest code with a duty, 12, so unknown codes
  // are covered too.
  for (std::int32_t code = -2; code <= 20; ++code) {
    if (code == 4 || code == 6 || code == 10 || code == 12) continue;
    frame::serve(plan, state, counting_loader, code);
  }
  // The counters only ever go up, so a sum of zero means that each one is zero.
  EXPECT_EQ(loader_log.loads + loader_log.releases + first_draw_runs, 0);
  EXPECT_TRUE(looked_up.empty());
  EXPECT_EQ(state.sound_library, nullptr);
  EXPECT_EQ(state.first_draw_done, 0);
}

// Goes through the real callback, which takes neither a plan, a state nor a loader from the test,
// so the lookups made through the import table are what can be observed.
TEST_F(Service, TheModuleCallbackRunsTheGaugesOwnPlan) {
  // The fixture's plan: free-standing variables 21, 22 and a first-draw hook.
  GAUGEHDR* header = Linkage.gauge_header_table[0];
  header->gauge_callback(header, PANEL_SERVICE_PRE_INITIALIZE, 0);
  header->gauge_callback(header, PANEL_SERVICE_PRE_UPDATE, 0);
  EXPECT_EQ(looked_up, (std::vector<std::uint32_t>{21, 22}));
  // The module's own state outlives this test, so the pre-initialize above is paired with a
  // pre-kill.
  header->gauge_callback(header, PANEL_SERVICE_PRE_KILL, 0);
}

}  // namespace
