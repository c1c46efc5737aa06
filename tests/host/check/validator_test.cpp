// `check` natively: the structure checks on images made in memory, the checks that call into a
// module on records built by hand, each shown to fail on a module broken for it, and the line form
// and JSON of a report.
#include "host/check/validator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/check/structure_checks.h"
#include "tests/host/fixtures/fake_image.h"
#include "tests/host/fixtures/fixture_art.h"
#include "tests/host/fixtures/hand_gauge.h"
#include "tests/host/fixtures/pe_forge.h"
#include "tests/host/fixtures/write_bytes.h"
#include "tests/support/scratch_folder.h"

namespace {

using host::Verdict;

// The pointer leads into the report's own results, so it holds no longer than the report does and
// must not be kept across a change to it. Null means that no check has that name.
const host::CheckResult* find(const host::CheckReport& report, const std::string& name) {
  for (const host::CheckResult& r : report.results) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

// Reports a missing check as a test failure and then returns skip, so the caller can go on without
// a null test.
Verdict verdict_of(const host::CheckReport& report, const std::string& name) {
  const host::CheckResult* r = find(report, name);
  if (r == nullptr) {
    ADD_FAILURE() << "no check named " << name;
    return Verdict::skip;
  }
  return r->verdict;
}

// Returns a copy, so it can be called on a temporary report. A missing check gives an empty text,
// in which no expected phrase is found.
std::string detail_of(const host::CheckReport& report, const std::string& name) {
  const host::CheckResult* r = find(report, name);
  return r != nullptr ? r->detail : std::string();
}

// Structure ----------------------------------------------------------------------------------

host::CheckReport structure(const pe::ReadResult& read, const std::string& gauge = "hand_gauge") {
  // Runs the structure checks alone, on a read result that need not come from a file: the tests
  // fill pe::Image by hand or pass on what the reader returned.
  host::CheckReport report;
  host::structure_checks({&read, "hand_gauge.gau", gauge}, report);
  return report;
}

TEST(StructureChecks, PassOnAGoodImage) {
  const pe::ReadResult read{host_fixture::good_image("hand_gauge"), {}};
  for (const host::CheckResult& r : structure(read).results) {
    EXPECT_EQ(r.verdict, Verdict::pass) << r.name << ": " << r.detail;
  }
}

TEST(StructureChecks, EachFailsOnTheFaultItNames) {
  struct Case {
    const char* check;
    void (*breaks)(pe::Image&);
  };
  // Each entry changes one thing in an image that otherwise passes, so the named check has a
  // single cause for failing. The functions capture nothing, which lets them be plain function
  // pointers.
  const Case cases[] = {
      {"structure.machine", [](pe::Image& i) { i.machine = 0x8664; }},
      {"structure.machine", [](pe::Image& i) { i.characteristics = 0x0102; }},
      {"structure.export-name", [](pe::Image& i) { i.export_name = "other.gau"; }},
      {"structure.exports", [](pe::Image& i) { i.exports.pop_back(); }},
      {"structure.exports",
       [](pe::Image& i) {
         // One export too many fails like one too few, the case that drops the last. The next two
         // keep the number and break the ordinals or the address.
         i.exports.push_back({3, "Extra", 0x2080});
       }},
      {"structure.exports",
       [](pe::Image& i) { std::swap(i.exports[0].ordinal, i.exports[1].ordinal); }},
      {"structure.exports", [](pe::Image& i) { i.exports[0].rva = 0x1010; }},  // code, not data
      {"structure.imports", [](pe::Image& i) { i.imported_dlls.push_back("libstdc++-6.dll"); }},
      {"structure.start-up", [](pe::Image& i) { i.imported_dlls.push_back("msvcrt.dll"); }},
      {"structure.start-up", [](pe::Image& i) { i.tls_directory = 0x2100; }},
      {"structure.start-up",
       [](pe::Image& i) {
         // The third sign of start-up code that the same check must notice, after an import of
         // msvcrt.dll and a TLS directory.
         i.sections.push_back({".CRT", 0x3000, 0x20, 0x1600, 0x200, 0xC0000040});
       }},
      {"structure.version", [](pe::Image& i) { i.resources.clear(); }},
      {"structure.version", [](pe::Image& i) { i.resources[0].data.resize(10); }},
  };
  for (const Case& c : cases) {
    // A new image for each case, since the change is made in place.
    pe::Image image = host_fixture::good_image("hand_gauge");
    c.breaks(image);
    const pe::ReadResult read{image, {}};
    EXPECT_EQ(verdict_of(structure(read), c.check), Verdict::fail) << c.check;
  }
}

// The four bytes begin like a DOS header and then stop, so the reader has no image to give. One
// check carries the failure, and those that need an image say skip instead of adding failures of
// their own.
TEST(StructureChecks, AFileThatIsNoImageFailsAndSkipsTheRest) {
  const pe::ReadResult read = pe::parse({'M', 'Z', 1, 2});
  ASSERT_FALSE(read.image);
  const host::CheckReport report = structure(read);
  EXPECT_EQ(verdict_of(report, "structure.file"), Verdict::fail);
  EXPECT_EQ(verdict_of(report, "structure.exports"), Verdict::skip);
}

// Shows that the forged image parses before it is broken, so the refusals in the tests below come
// from the change made to it.
TEST(PeReader, ReadsTheResourcesOfASmallImage) {
  const pe::ReadResult read = pe::parse(pe_forge::small_image());
  ASSERT_TRUE(read.image) << read.error;
  const pe::Resource* bitmap = read.image->find_resource(2, 0x64);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->language, 1033u);
  EXPECT_EQ(bitmap->data.size(), 16u);
}

// Each hostile image is refused with the resource and the reason, quickly and without allocating
// what it claims.
TEST(PeReader, RefusesHostileResourceDirectories) {
  // The function returns whether it could make its change. The loop asserts on that, so a case
  // that changed nothing cannot pass for a tested one.
  struct Case {
    const char* name;
    bool (*breaks)(pe_forge::Bytes&);
    const char* error;
  };
  const Case cases[] = {
      {"loop", [](pe_forge::Bytes& b) { return pe_forge::make_looping(b); },
       "bitmap 0x0064: its directory is reached twice"},
      {"shared subdirectories",
       [](pe_forge::Bytes& b) { return pe_forge::make_multiplying(b, 100); },
       "resource of type 1 0x0002: its directory is reached twice"},
      {"3 GB bitmap", [](pe_forge::Bytes& b) { return pe_forge::make_oversized(b); },
       "bitmap 0x1200: its data lies outside the module"},
      {"data past the section",
       [](pe_forge::Bytes& b) {
         // The section covers 0x1000 up to 0x2000. The data starts inside it at 0x1FF0, but 32
         // bytes from there end at 0x2010, 16 past the end, so a test of the start alone would let
         // it through.
         pe_forge::data_entry(b, {0x1000, 0x200, 0x1000}, 0x48, 0x1FF0, 32);
         return true;
       },
       "bitmap 0x0064: its data lies outside the module"},
      {"too many entries",
       [](pe_forge::Bytes& b) {
         b.resize(0x200 + 0x1000 + 0x10000);
         // With the PE signature at 0x80, 24 bytes of signature and file header and an optional
         // header of 0xE0, the first section header follows. Its virtual size at +8 and raw size
         // at +16 grow together to 0x11000, and the image size becomes 0x1000 + 0x11000 = 0x12000,
         // so the headers still agree with each other.
         pe_forge::put32(b, 0x80 + 24 + 0xE0 + 8, 0x11000);
         pe_forge::put32(b, 0x80 + 24 + 0xE0 + 16, 0x11000);
         pe_forge::put32(b, 0x80 + 24 + 56, 0x12000);
         const pe_forge::Section s{0x1000, 0x200, 0x11000};
         std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
         // All the entries lead to the same data entry at 0x48. It is no subdirectory, so the rule
         // against reaching a directory twice does not apply, and what refuses the image is the
         // count: 9000 is over 8192.
         for (std::uint32_t i = 0; i < 9000; ++i) entries.emplace_back(i, 0x48);
         pe_forge::directory(b, s, 0x100, entries);
         // Written last, this turns id 0x64 into a way to the big directory at 0x100. Without it
         // the reader would not come upon those entries.
         pe_forge::directory(b, s, 0x18, {{0x64, pe_forge::SUBDIRECTORY | 0x100}});
         return true;
       },
       "more than 8192 resource entries"},
  };
  for (const Case& c : cases) {
    pe_forge::Bytes bytes = pe_forge::small_image();
    ASSERT_TRUE(c.breaks(bytes)) << c.name;
    const pe::ReadResult read = pe::parse(bytes);
    EXPECT_FALSE(read.image) << c.name;
    // Compares the whole message, so a case refused for another reason than its own fails.
    EXPECT_EQ(read.error, c.error) << c.name;
  }
}

TEST(PeReader, RefusesAnImportDirectoryOutsideTheFile) {
  pe_forge::Bytes bytes = pe_forge::small_image();
  pe_forge::make_imports_outside(bytes);
  EXPECT_EQ(pe::parse(bytes).error, "import directory outside the file");
}

// The gate of every command that loads a module: what the loader is never given, and why.
TEST(LoadingGate, RefusesWhatTheLoaderCannotSafelyTake) {
  // An empty refusal means that the module may be loaded. The first case needs it: a gate that
  // refused everything would satisfy the others.
  struct Case {
    const char* name;
    void (*breaks)(pe_forge::Bytes&);
    std::optional<std::string> refusal;
  };
  // The signature stands at 0x80, so 0x84 is the machine field and 0x96 the characteristics. The
  // value 0x0102 lacks the 0x2000 bit that marks a DLL.
  const Case cases[] = {
      {"a sound image", [](pe_forge::Bytes&) {}, std::nullopt},
      {"no PE file", [](pe_forge::Bytes& b) { b[0] = 'X'; },
       "is not a 32-bit x86 Windows module (no MZ header: not a PE file)"},
      {"a bitmap past the module", [](pe_forge::Bytes& b) { pe_forge::make_oversized(b); },
       "bitmap 0x1200: its data lies outside the module; the module is not loaded"},
      {"x86-64", [](pe_forge::Bytes& b) { pe_forge::put16(b, 0x84, 0x8664); },
       "is not a 32-bit x86 Windows DLL (machine 0x8664; build the gauge for 32-bit x86)"},
      {"not a DLL", [](pe_forge::Bytes& b) { pe_forge::put16(b, 0x96, 0x0102); },
       "is not a 32-bit x86 Windows DLL (the image is not a DLL)"},
  };
  for (const Case& c : cases) {
    pe_forge::Bytes bytes = pe_forge::small_image();
    c.breaks(bytes);
    EXPECT_EQ(host::load_refusal(pe::parse(bytes)), c.refusal) << c.name;
  }
}

// A runtime DLL of the compiler and the sound library are not the system's, though a gauge may
// well import them; the api-ms-win names are.
TEST(StructureChecks, KnowTheSystemDlls) {
  EXPECT_TRUE(host::is_system_dll("KERNEL32.dll"));
  EXPECT_TRUE(host::is_system_dll("api-ms-win-crt-runtime-l1-1-0.dll"));
  EXPECT_FALSE(host::is_system_dll("libgcc_s_dw2-1.dll"));
  EXPECT_FALSE(host::is_system_dll("PanelTone.dll"));
}

// The checks that call into a module ------------------------------------------------------------

// Module state that the fake platform shows as the module's writable memory, and state it hides.
struct State {
  int counter = 0;
};
// Global because the callbacks are plain functions that can carry no state of their own. The
// Fixture sets them all back, so a test must build its Fixture before it changes one of them.
State shown;
int hidden = 0;
bool tone_loaded = false;
int tone_loads = 0;
bool leak_tone = false;
std::uint64_t leaked_handles = 0;

// Answers 1, 0, 1, 0 and so on. The counter lies in the memory that the fixture reports as
// writable, so the validator can see why the answer changed.
FLOAT64 GAUGE_CALL counting_icon(ELEMENT_HEADER*) {
  shown.counter = (shown.counter + 1) % 2;
  return shown.counter;
}
// Gives the same alternating answers as counting_icon, but keeps its state where the fixture does
// not report it. The pair differs in nothing else.
FLOAT64 GAUGE_CALL hidden_icon(ELEMENT_HEADER*) {
  hidden = (hidden + 1) % 2;
  return hidden;
}
// Throws for some inputs and not for others, so the validator has to try a negative value to find
// it.
FLOAT64 GAUGE_CALL throwing_icon(ELEMENT_HEADER* e) {
  if (reinterpret_cast<ELEMENT_ICON*>(e)->source_var.value < 0)
    throw std::runtime_error("negative");
  return 0;
}
// Answers with its variable unchanged, the plainest case of a callback that follows its token.
FLOAT64 GAUGE_CALL token_icon(ELEMENT_HEADER* e) {
  return reinterpret_cast<ELEMENT_ICON*>(e)->source_var.value;
}
std::int32_t GAUGE_CALL refusing_click(PIXPOINT*, std::uint32_t) {
  return 1;
}
// Plays a module that loads the sound library once per placement. Two loads and one kill leave the
// count at 1 and the library loaded; the second kill brings it to 0 and unloads it. With leak_tone
// set, a kill gives back neither the load nor the handle.
void GAUGE_CALL tone_service(GAUGEHDR*, std::int32_t code, std::uintptr_t) {
  if (code == PANEL_SERVICE_PRE_INITIALIZE) {
    tone_loaded = true;
    ++tone_loads;
    ++leaked_handles;
  }
  // The order of the tests matters: the count goes down on a kill that does not leak, and on no
  // other code.
  if (code == PANEL_SERVICE_PRE_KILL && !leak_tone && --tone_loads == 0) tone_loaded = false;
  if (code == PANEL_SERVICE_PRE_KILL && !leak_tone) --leaked_handles;
}

// The records are linked in; the file the structure checks read is a good module's, in a folder
// of the test's own.
struct Fixture {
  // The order of the members matters: folder is made from scratch, and path from folder, as they
  // are initialised from top to bottom.
  test_support::ScratchFolder scratch{"validator_test"};
  std::filesystem::path folder = scratch.path();
  std::string path = (folder / "hand_gauge.gau").string();
  hand::HandGauge records;
  host::Platform platform;
  host::BehaviourOptions options;

  Fixture() {
    // The expected texts below name this resource and this token: "icon, resource 200" and "token
    // 11".
    records.icon.header.resource_id = 200;
    records.icon.source_var.id = 11;
    platform.shield = host::unshielded();
    // Ignores the path and hands out the same linked records on each call, so what one run writes
    // into them is still there in the next. It holds this, so a Fixture must stay where it was
    // built.
    platform.open = [this](const std::string&) {
      host::ModuleFile file;
      file.linkage = &records.linkage;
      file.imports = &records.imports;
      file.bitmap = [](std::uint32_t) -> host::BitmapBytes {
        return {host_fixture::encode_dib(host::Image(20, 10, host::rgb(5, 5, 5)), 24, false), {}};
      };
      // Reports shown and leaves out hidden. The tests on repeatable answers rest on that
      // difference.
      file.writable_memory = [] {
        return std::vector<host::MemorySpan>{
            {reinterpret_cast<const std::uint8_t*>(&shown), sizeof shown}};
      };
      return file;
    };
    std::filesystem::create_directories(folder);
    host_fixture::write_bytes(path, host_fixture::good_module("hand_gauge"));
    // A fixed seed makes the runs repeatable, and two expected texts depend on these numbers:
    // "replay with --seed 9" and "30 of 30 rounds".
    options.seed = 9;
    options.rounds = 30;
    options.click_actions = 300;
    options.random_values = 4;
    options.random_settings = 4;
    shown = {};
    hidden = 0;
    tone_loaded = false;
    tone_loads = 0;
    leak_tone = false;
    leaked_handles = 0;
  }

  ~Fixture() { std::filesystem::remove_all(folder); }

  host::CheckReport check() { return host::validate(platform, path, options); }
};

// Allows info and skip, since a linked-in module cannot answer all the checks, but pins four
// verdicts by name. The loading check is skipped here, where the platform is given no run_child.
TEST(Validator, PassesAGoodModule) {
  Fixture f;
  const host::CheckReport report = f.check();
  for (const host::CheckResult& r : report.results) {
    EXPECT_NE(r.verdict, Verdict::fail) << r.name << ": " << r.detail;
  }
  EXPECT_EQ(verdict_of(report, "values.repeatable"), Verdict::pass);
  EXPECT_EQ(verdict_of(report, "clicks.return-zero"), Verdict::pass);
  EXPECT_EQ(verdict_of(report, "lifecycle.rounds"), Verdict::pass);
  EXPECT_EQ(verdict_of(report, "loading.current-directory"), Verdict::skip);
}

// The answers change from call to call, yet the check passes: the change goes with a write to
// module memory, so the callback is noted as stateful and not as unrepeatable.
TEST(Validator, JudgesACallbackThatWritesModuleStateAsStateful) {
  Fixture f;
  f.records.icon.value_callback = counting_icon;
  const host::CheckReport report = f.check();
  EXPECT_EQ(verdict_of(report, "values.repeatable"), Verdict::pass);
  EXPECT_NE(detail_of(report, "values.repeatable")
                .find("element 2 (icon, resource 200): writes module state on its calls"),
            std::string::npos)
      << detail_of(report, "values.repeatable");
}

// The state starts at 0, so the calls give (0 + 1) % 2 = 1 and then (1 + 1) % 2 = 0. No reported
// memory changed in between, and so the same inputs gave two answers without a reason.
TEST(Validator, FailsACallbackWhoseAnswerChangesWithoutModuleState) {
  Fixture f;
  f.records.icon.value_callback = hidden_icon;
  const host::CheckReport report = f.check();
  EXPECT_EQ(verdict_of(report, "values.repeatable"), Verdict::fail);
  EXPECT_NE(detail_of(report, "values.repeatable").find("answered 1 (no events), then 0"),
            std::string::npos)
      << detail_of(report, "values.repeatable");
}

// Runs twice on one fixture: the callback that returns its token must not be described as ignoring
// it, and hand::icon_cb, which takes its place, must be.
TEST(Validator, SaysWhichCallbacksFollowTheirToken) {
  Fixture f;
  f.records.icon.value_callback = token_icon;
  const std::string judged = detail_of(f.check(), "values.repeatable");
  EXPECT_EQ(judged.find("element 2 (icon, resource 200): writes no module state, answers "
                        "compared, does not follow"),
            std::string::npos)
      << judged;
  f.records.icon.value_callback = hand::icon_cb;
  EXPECT_NE(detail_of(f.check(), "values.repeatable").find("does not follow its token 11"),
            std::string::npos);
}

// The report has to name the token's value at the throw and the seed that brings it back. The
// clicks are judged afterwards, which shows that the exception did not end the run.
TEST(Validator, FailsACallbackThatThrowsAndGoesOn) {
  Fixture f;
  f.records.icon.value_callback = throwing_icon;
  const host::CheckReport report = f.check();
  EXPECT_EQ(verdict_of(report, "values.no-fault"), Verdict::fail);
  EXPECT_NE(detail_of(report, "values.no-fault").find("threw an exception (negative), at 11="),
            std::string::npos)
      << detail_of(report, "values.no-fault");
  EXPECT_NE(detail_of(report, "values.no-fault").find("replay with --seed 9"), std::string::npos);
  EXPECT_EQ(verdict_of(report, "clicks.no-fault"), Verdict::pass) << "the checks go on";
}

// Returning 1 is no fault, so one check passes and the other fails. The text counts rectangles
// from 1 with the parent included, which makes mouse[2] number 3.
TEST(Validator, FailsAClickFunctionThatReturnsAnotherValue) {
  Fixture f;
  f.records.mouse[2].mouse_function = refusing_click;
  const host::CheckReport report = f.check();
  EXPECT_EQ(verdict_of(report, "clicks.no-fault"), Verdict::pass);
  EXPECT_EQ(verdict_of(report, "clicks.return-zero"), Verdict::fail);
  EXPECT_NE(detail_of(report, "clicks.return-zero").find("mouse rectangle 3 returned 1"),
            std::string::npos)
      << detail_of(report, "clicks.return-zero");
}

TEST(Validator, TheSameSeedGivesTheSameReport) {
  Fixture f;
  std::ostringstream first, second;
  host::write_json(f.check(), first);
  // The first run leaves the host's pointer in these shared records, and the import check expects
  // an entry that has not been filled in. Without this reset the second report would differ for
  // that reason alone.
  f.records.imports.panels.panels = nullptr;  // linked in, the module is never loaded afresh
  host::write_json(f.check(), second);
  EXPECT_EQ(first.str(), second.str());
}

TEST(Lifecycle, PassesABalancedSoundLibraryAndFailsALeak) {
  Fixture f;
  f.records.header.gauge_callback = tone_service;
  // Tells a path while the library counts as loaded and nothing otherwise; lifecycle_checks
  // returns the path it saw.
  f.platform.sound_library = []() -> std::optional<std::string> {
    if (tone_loaded) return "C:\\app\\PanelTone.dll";
    return std::nullopt;
  };
  // Handles follow the loads that were not given back, while memory stays at 1000, so a leak shows
  // in the handles alone.
  f.platform.resource_use = [] { return host::ResourceUse{leaked_handles, 1000}; };
  host::CheckReport good;
  EXPECT_EQ(host::lifecycle_checks(f.platform, "hand_gauge.gau", f.options, good),
            "C:\\app\\PanelTone.dll");
  EXPECT_EQ(verdict_of(good, "lifecycle.sound-library"), Verdict::pass);
  EXPECT_EQ(verdict_of(good, "lifecycle.handles"), Verdict::pass);
  EXPECT_EQ(verdict_of(good, "lifecycle.memory"), Verdict::pass);

  // Set after the balanced run, which gave back all it loaded, so the leak starts from a clean
  // count. From then on each round leaves one load and one handle behind, hence all 30 rounds, the
  // first being round 1.
  leak_tone = true;
  host::CheckReport leaking;
  host::lifecycle_checks(f.platform, "hand_gauge.gau", f.options, leaking);
  EXPECT_EQ(verdict_of(leaking, "lifecycle.sound-library"), Verdict::fail);
  EXPECT_NE(detail_of(leaking, "lifecycle.sound-library").find("30 of 30 rounds (first: round 1)"),
            std::string::npos);
  EXPECT_EQ(verdict_of(leaking, "lifecycle.handles"), Verdict::fail);
}

// Never loading the library is no mistake of the module, so it is reported as information. The
// handle check is skipped, as this platform has no resource_use.
TEST(Lifecycle, ReportsAModuleThatNeverLoadsTheLibraryAsInformation) {
  Fixture f;
  f.platform.sound_library = [] { return std::optional<std::string>(); };
  host::CheckReport report;
  host::lifecycle_checks(f.platform, "hand_gauge.gau", f.options, report);
  EXPECT_EQ(verdict_of(report, "lifecycle.sound-library"), Verdict::info);
  EXPECT_EQ(verdict_of(report, "lifecycle.handles"), Verdict::skip);
}

// The planted runs, with what a copy of panel_host would print.
std::string answers_output(std::uint64_t tone_rounds, const std::string& path) {
  // Builds the text with the same writer that a real child run uses, so the reader is tried on the
  // true format. The rounds result is there to show that the parent takes it over.
  host::CheckReport report;
  report.add("lifecycle.rounds", "rounds", Verdict::pass, "3 rounds");
  report.figure("lifecycle.rounds", 3);
  report.figure("lifecycle.tone-rounds", tone_rounds);
  std::ostringstream out;
  host::write_child_answers(report, path, out);
  return out.str();
}

// How many rounds had the library loaded when it was planted in the current directory and when it
// lay beside the program, and whether the child could be run at all.
struct Planted {
  std::uint64_t in_current = 0;
  std::uint64_t beside = 0;
  bool runs = true;
};

host::CheckReport planted(const Planted& p) {
  Fixture f;
  f.platform.run_child = [p](const host::ChildRequest& request) {
    const host::TonePlace place = request.place;
    const std::string& command = request.command;
    EXPECT_EQ(command, "lifecycle");
    host::ChildRun run;
    run.ran = p.runs;
    run.error = p.runs ? "" : "no temporary folder";
    // The place asked for picks both the count and the path, so a mix-up of the two runs would
    // turn the verdicts round.
    const bool current = place == host::TonePlace::current_directory;
    run.output =
        answers_output(current ? p.in_current : p.beside,
                       current ? "C:\\tmp\\current\\PanelTone.dll" : "C:\\tmp\\app\\PanelTone.dll");
    return run;
  };
  host::CheckReport report;
  host::loading_checks(f.platform, "hand_gauge.gau", f.options, report);
  return report;
}

// Five outcomes, as rounds with the library loaded from the current directory and from beside the
// program. 0 and 3 pass both checks; 0 and 0 pass the first and make the second information; 3 and
// 3 fail the first; 3 and 0 fail the second. A child that cannot run is a failure, not a skip.
TEST(SafeLoading, JudgesWhereThePlantedLibraryWasLoadedFrom) {
  const host::CheckReport safe = planted({0, 3, true});
  EXPECT_EQ(verdict_of(safe, "loading.current-directory"), Verdict::pass);
  EXPECT_EQ(verdict_of(safe, "loading.application-directory"), Verdict::pass);
  EXPECT_EQ(verdict_of(safe, "lifecycle.rounds"), Verdict::pass) << "taken from the run beside";

  const host::CheckReport never = planted({0, 0, true});
  EXPECT_EQ(verdict_of(never, "loading.current-directory"), Verdict::pass);
  EXPECT_EQ(verdict_of(never, "loading.application-directory"), Verdict::info);

  const host::CheckReport anywhere = planted({3, 3, true});
  EXPECT_EQ(verdict_of(anywhere, "loading.current-directory"), Verdict::fail);
  EXPECT_NE(
      detail_of(anywhere, "loading.current-directory").find("C:\\tmp\\current\\PanelTone.dll"),
      std::string::npos);

  const host::CheckReport only_current = planted({3, 0, true});
  EXPECT_EQ(verdict_of(only_current, "loading.application-directory"), Verdict::fail);

  const host::CheckReport cannot = planted({0, 0, false});
  EXPECT_EQ(verdict_of(cannot, "lifecycle.rounds"), Verdict::fail);
  EXPECT_EQ(verdict_of(cannot, "loading.current-directory"), Verdict::fail);
}

// Sends a report through the writer and back. The tab in the detail returns as a space, while the
// blanks and backslashes of the path come through unchanged. Output with none of the expected
// lines counts as not read at all.
TEST(ChildRunAnswers, ReadBackWhatWasWritten) {
  host::CheckReport report;
  report.add("lifecycle.handles", "no growth", Verdict::fail, "20 then\t40");
  report.figure("lifecycle.tone-rounds", 7);
  std::ostringstream out;
  host::write_child_answers(report, "C:\\a b\\PanelTone.dll", out);
  const host::ChildAnswers read = host::read_child_answers(out.str());
  ASSERT_TRUE(read.read);
  EXPECT_EQ(read.tone_rounds, 7u);
  EXPECT_EQ(read.tone_path, "C:\\a b\\PanelTone.dll");
  ASSERT_EQ(read.report.results.size(), 1u);
  EXPECT_EQ(read.report.results[0].verdict, Verdict::fail);
  EXPECT_EQ(read.report.results[0].detail, "20 then 40");
  EXPECT_EQ(read.unreadable, 0);
  EXPECT_FALSE(host::read_child_answers("panel_host: something went wrong\n").read);
  // The loading marks are no answers, and no unreadable lines either; anything else is.
  const host::ChildAnswers marked = host::read_child_answers(
      std::string(host::LOADING_LINE) + host::LOADED_LINE + "loading twice\n" + host::END_LINE);
  EXPECT_TRUE(marked.ended);
  EXPECT_TRUE(marked.report.results.empty());
  EXPECT_EQ(marked.unreadable, 1);
}

// Looks for exact pieces of the text, so the order of the keys and the spacing are held fixed as
// well as the escapes. One failed check is enough to set "failed" to true.
TEST(Report, JsonEscapesAndSummarises) {
  host::CheckReport report;
  report.module = "C:\\gauges\\a \"b\".gau";
  report.seed = 12;
  report.add("x.y", "desc", Verdict::fail, "line\nbreak");
  report.figure("values.calls", 3);
  std::ostringstream out;
  host::write_json(report, out);
  const std::string json = out.str();
  EXPECT_NE(json.find(R"("module": "C:\\gauges\\a \"b\".gau", "seed": 12)"), std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("detail": "line\nbreak")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("figures": {"values.calls": 3})"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("fail": 1, "skip": 0, "failed": true})"), std::string::npos) << json;
}

// Names and texts from a module may hold any bytes: the JSON stays valid, the text shows them
// escaped and keeps to its lines, and well-formed UTF-8 passes through.
TEST(Report, BytesFromTheModuleKeepBothFormsWhole) {
  host::CheckReport report;
  report.module = "m\xff.gau";
  report.add("header.name", "the gauge name", Verdict::fail,
             "named \"\xc3\x28\xfe\x01\" then\nnext, \xc3\xa9t\xc3\xa9");
  std::ostringstream json, text;
  host::write_json(report, json);
  host::write_text(report, text);
  // The parser throws on text that is not valid JSON or not valid UTF-8, so getting past this line
  // is already part of the test.
  const nlohmann::json parsed = nlohmann::json::parse(json.str());
  const std::string detail = parsed["checks"][0]["detail"];
  // The byte c3 opens a two-byte character, but 28 cannot continue it, so c3 alone becomes the
  // replacement character ef bf bd and the bracket stays. The byte fe occurs nowhere in UTF-8 and
  // is replaced too, while c3 a9 is a whole character and is kept.
  EXPECT_EQ(detail, "named \"\xef\xbf\xbd(\xef\xbf\xbd\x01\" then\nnext, \xc3\xa9t\xc3\xa9");
  EXPECT_EQ(parsed["module"], "m\xef\xbf\xbd.gau");
  // The text form shows the bad bytes as escapes instead of replacing them, and writes the line
  // break as \x0a so that the detail stays on one line. The raw string makes those backslashes
  // literal; the ordinary one after it holds real bytes.
  EXPECT_NE(text.str().find(R"(named "\xc3(\xfe\x01" then\x0anext, )"
                            "\xc3\xa9t\xc3\xa9\n"),
            std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find(R"(checking m\xff.gau)"), std::string::npos) << text.str();
}

}  // namespace
