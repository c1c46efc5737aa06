// Every named check passes on good records and fails (or warns) on records broken just for it.
#include <gtest/gtest.h>

#include <functional>

#include "host/check/record_checks.h"
#include "host/module/host_session.h"
#include "tests/host/fixtures/fixture_art.h"
#include "tests/host/fixtures/hand_gauge.h"

namespace {

// A hand-built module as the checks see it. The file points into records, and its bitmap function
// holds this, so a Module has to stay where it was built: a copy would still read the first one's
// records. The two id lists are looked at on each bitmap call, so a test can fill them after
// construction.
struct Module {
  hand::HandGauge records;
  std::vector<std::uint32_t> without;  // bitmap ids left out of the resources
  std::vector<std::uint32_t> garbled;  // bitmap ids whose bytes are no DIB
  host::ModuleFile file;

  Module() {
    file.linkage = &records.linkage;
    file.imports = &records.imports;
    file.bitmap = [this](std::uint32_t id) -> host::BitmapBytes {
      // Empty bytes stand for a bitmap that is missing, three stray bytes for one that is there
      // but cannot be decoded. An id in both lists counts as missing. Any other id gets the same 4
      // by 4 picture.
      if (std::find(without.begin(), without.end(), id) != without.end()) return {};
      if (std::find(garbled.begin(), garbled.end(), id) != garbled.end()) {
        return {std::vector<std::uint8_t>{1, 2, 3}, {}};
      }
      return {host_fixture::encode_dib(host::Image(4, 4, host::rgb(9, 9, 9)), 24, false), {}};
    };
  }

  std::vector<host::CheckResult> check(const std::string& file_name = "hand_gauge") {
    return host::run_checks({&file, file_name});
  }
};

// Takes the first result with that name. An unknown name fails the test by itself, so a check that
// was renamed or dropped cannot go unnoticed, even where skip is the verdict expected.
host::Verdict verdict_of(const std::vector<host::CheckResult>& results, const std::string& name) {
  for (const host::CheckResult& r : results) {
    if (name == r.name) return r.verdict;
  }
  ADD_FAILURE() << "no check named " << name;
  return host::Verdict::skip;
}

// Stricter than finding no failure: a check that answers info or skip breaks this test too.
TEST(Checks, AllPassOnAGoodModule) {
  Module m;
  for (const host::CheckResult& r : m.check()) {
    EXPECT_EQ(r.verdict, host::Verdict::pass) << r.name << ": " << r.detail;
  }
}

// One fault, the check that must notice it and the verdict it must give. The same check appears
// several times where it guards several rules.
struct Breakage {
  const char* check;
  host::Verdict verdict;
  std::function<void(Module&)> do_it;
};

TEST(Checks, EachCheckCatchesTheFaultItNames) {
  // Static, so that the lambdas below can name them without capturing, and so that they outlive
  // the records pointing at them. Being static they also start zeroed, which gives two_children
  // its closing null in the third slot.
  static ELEMENT_HEADER* two_children[3];
  static GAUGEHDR other_header{};
  // A list that is there but holds no child, unlike the null pointer that marks the last element.
  static ELEMENT_HEADER* empty_children[1] = {nullptr};
  static MOUSERECT endless[host::MAX_MOUSE_RECTS + 1];  // children and never an end
  const Breakage cases[] = {
      {"linkage.module-id", host::Verdict::fail,
       [](Module& m) { m.records.linkage.module_id = 0x12; }},
      {"linkage.link-version", host::Verdict::fail,
       [](Module& m) { m.records.linkage.link_version = 0x700; }},
      {"linkage.header-table", host::Verdict::fail,
       [](Module& m) { m.records.linkage.gauge_header_table[0] = nullptr; }},
      {"linkage.header-table", host::Verdict::fail,
       [](Module& m) { m.records.linkage.gauge_header_table[1] = &other_header; }},
      {"imports.panels-entry", host::Verdict::fail,
       [](Module& m) { m.records.imports.panels.id = 0x0E; }},
      {"imports.panels-entry", host::Verdict::fail,
       [](Module& m) { m.records.imports.panels.panels = host::host_panels(); }},
      {"imports.panels-entry", host::Verdict::fail, [](Module& m) { m.file.imports = nullptr; }},
      {"header.values", host::Verdict::fail,
       [](Module& m) { m.records.header.header_version = 900; }},
      {"header.values", host::Verdict::fail,
       [](Module& m) { m.records.header.gauge_callback = nullptr; }},
      {"header.values", host::Verdict::fail,
       [](Module& m) { m.records.header.mouse_rect = nullptr; }},
      {"header.name", host::Verdict::fail,
       [](Module& m) { m.records.header.gauge_name = "other"; }},
      {"chain.visits-once", host::Verdict::fail,
       [](Module& m) { m.records.slider.header.child_list = m.records.background_children; }},
      {"chain.visits-once", host::Verdict::fail, [](Module& m) { m.records.root = nullptr; }},
      {"chain.single-child", host::Verdict::fail,
       [](Module& m) {
         two_children[0] = &m.records.icon.header;
         two_children[1] = &m.records.slider.header;
         m.records.background.header.child_list = two_children;
         // Takes away the icon's own list, so that the slider hangs from the background alone and
         // is not reached by two ways.
         m.records.icon.header.child_list = nullptr;
       }},
      {"chain.single-child", host::Verdict::fail,
       [](Module& m) { m.records.slider.header.child_list = empty_children; }},
      {"chain.failure-lists", host::Verdict::fail,
       [](Module& m) { m.records.icon.header.failure_list = m.records.failures[0]; }},
      {"chain.failure-lists", host::Verdict::fail,
       [](Module& m) { m.records.slider.header.failure_list = nullptr; }},
      {"chain.failure-lists", host::Verdict::fail,
       [](Module& m) { m.records.failures[1][0].failure_key = 3; }},
      {"chain.root", host::Verdict::fail,
       [](Module& m) { m.records.root = &m.records.icon.header; }},
      {"chain.root", host::Verdict::fail,
       [](Module& m) {
         m.records.background.header.position = {1, 0};
       }},
      {"chain.records", host::Verdict::fail, [](Module& m) { m.records.icon.switch_type = 1; }},
      {"chain.records", host::Verdict::fail, [](Module& m) { m.records.icon.frame_count = 0; }},
      {"chain.records", host::Verdict::fail,
       [](Module& m) { m.records.icon.value_callback = nullptr; }},
      {"chain.records", host::Verdict::fail,
       [](Module& m) { m.records.slider.value_callback_x = nullptr; }},
      {"chain.records", host::Verdict::fail,
       [](Module& m) { m.records.slider.header.gauge_header = &other_header; }},
      {"chain.records", host::Verdict::fail,
       [](Module& m) { m.records.slider.header.element_type = 1; }},
      {"mouse.shape", host::Verdict::fail, [](Module& m) { m.records.mouse[4].cursor = 0; }},
      {"mouse.shape", host::Verdict::fail,
       [](Module& m) {
         m.records.mouse[0].relative_box = {0, 0, 5, 5};
       }},
      {"mouse.shape", host::Verdict::fail,
       [](Module& m) { m.records.mouse[2].rect_type = MOUSE_RECT_PARENT; }},
      {"mouse.shape", host::Verdict::fail,
       [](Module& m) { m.records.mouse[0].rect_type = MOUSE_RECT_CHILD; }},
      {"mouse.shape", host::Verdict::fail,
       [](Module& m) {
         // Fills the whole array with one valid child, so a walk finds nothing wrong with the
         // entries themselves. The fault is that host::MAX_MOUSE_RECTS + 1 of them pass without an
         // end.
         for (MOUSERECT& r : endless) r = m.records.mouse[1];
         m.records.header.mouse_rect = endless;
       }},
      {"mouse.children", host::Verdict::fail,
       [](Module& m) { m.records.mouse[1].mouse_function = nullptr; }},
      {"mouse.children", host::Verdict::fail,
       [](Module& m) { m.records.mouse[2].relative_box.width = 0; }},
      {"mouse.children", host::Verdict::fail,
       [](Module& m) { m.records.mouse[2].mouse_flags = MOUSE_DOWN_REPEAT; }},
      {"bitmaps.elements", host::Verdict::fail, [](Module& m) { m.without = {300}; }},
      {"bitmaps.elements", host::Verdict::fail,
       [](Module& m) {
         // Missing and undecodable bitmaps are judged differently. Without 200 and 201 the element
         // check fails, and it fails too when 201 is there but garbled; the last case leaves out
         // 201 alone, and that is expected to be information from another check.
         m.without = {200, 201};
       }},
      {"bitmaps.elements", host::Verdict::fail, [](Module& m) { m.garbled = {201}; }},
      {"bitmaps.icon-frames", host::Verdict::info, [](Module& m) { m.without = {201}; }},
  };
  // Each case breaks a fresh Module, so faults do not add up. The named check alone is compared,
  // because one fault may trip others: a null root leaves the other chain checks without a chain
  // as well.
  for (const Breakage& c : cases) {
    Module m;
    c.do_it(m);
    const std::vector<host::CheckResult> results = m.check();
    EXPECT_EQ(verdict_of(results, c.check), c.verdict) << c.check;
  }
}

TEST(Checks, AMissingFileNameMatchIsNamedWithBothNames) {
  Module m;
  for (const host::CheckResult& r : m.check("renamed")) {
    // The wrapping in std::string makes this compare text, not pointers.
    if (std::string(r.name) != "header.name") continue;
    EXPECT_EQ(r.verdict, host::Verdict::fail);
    EXPECT_NE(r.detail.find("\"hand_gauge\""), std::string::npos) << r.detail;
    EXPECT_NE(r.detail.find("\"renamed\""), std::string::npos) << r.detail;
  }
}

TEST(Checks, ChecksThatNeedTheHeaderAreSkippedWithoutOne) {
  Module m;
  // An empty first slot leaves no header to read. Checks that need it must say skip rather than
  // fail or crash, while a check on the linkage alone still gives its own verdict.
  m.records.linkage.gauge_header_table[0] = nullptr;
  const std::vector<host::CheckResult> results = m.check();
  EXPECT_EQ(verdict_of(results, "header.values"), host::Verdict::skip);
  EXPECT_EQ(verdict_of(results, "chain.root"), host::Verdict::skip);
  EXPECT_EQ(verdict_of(results, "linkage.module-id"), host::Verdict::pass);
}

}  // namespace
