// The six shipped modules under the platform's loader (Windows', or ours on Linux): what the host
// finds in each, and a whole life driven through their own records.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frame/host_interface.h"
#include "frame/record_walk/record_walk.h"
#include "tests/support/this_platform.h"

namespace {

// Runs three parameterised tests for each row of a table of expected figures. For every test the
// fixture loads the row's .gau file, fetches its two exported tables by name and takes the first
// gauge header, and the tests compare what they find there with the row. The event log and the
// table of host functions are shared by the whole program, because the callbacks a module receives
// carry no context of their own.
struct Module {
  const char* name;
  std::size_t chain_length, click_areas, bitmaps;
  // Resource numbers that the elements refer to but that must be absent from the module. A number
  // listed here fails the test if its bitmap does exist.
  std::vector<std::uint32_t> frames_without_bitmap;
};

const Module modules[] = {
    {"zep_k_throttle", 5, 11, 10, {}},
    {"zep_k_engfire1", 3, 2, 5, {}},
    {"zep_k_engfire2", 3, 2, 5, {}},
    {"zepk_gearlights", 4, 0, 10, {}},
    {"zep_k_engwarn1_center", 2, 0, 2, {0x1301}},
    {"zep_k_engwarn2_center", 2, 0, 2, {0x1401}},
};

std::vector<std::pair<std::uint32_t, std::uint32_t>> events;
std::int32_t GAUGE_CALL record_event(std::uint32_t id, std::uint32_t value) {
  events.emplace_back(id, value);
  return 0;
}
// Gives 1.0 whatever variable is asked for, which is why the slider's y callback is later expected
// to return exactly 1.0.
void GAUGE_CALL read_one(MODULE_VAR* var) {
  var->value = 1.0;
}
// Modules are handed the address of this table, not a copy, so it has to outlive their use of it.
PANELS panels = {record_event, read_one};

class LoadedModule : public ::testing::TestWithParam<Module> {
 protected:
  void SetUp() override {
    const std::string path = std::string(MODULE_DIRECTORY) + "/" + GetParam().name + ".gau";
    module = this_platform::open_module(path);
    linkage = module.linkage;
    imports = module.imports;
    ASSERT_NE(linkage, nullptr);
    ASSERT_NE(imports, nullptr);
    header = linkage->gauge_header_table[0];
  }
  std::vector<ELEMENT_HEADER*> chain() const { return record_walk::chain_of(*header); }
  bool has_bitmap(std::uint32_t id) const { return module.bitmap(id).bytes.has_value(); }

  host::ModuleFile module;
  GAUGESLINKAGE* linkage = nullptr;
  IMPORT_TABLE* imports = nullptr;
  GAUGEHDR* header = nullptr;
};

TEST_P(LoadedModule, NamesOneGaugeAfterItsFile) {
  EXPECT_EQ(linkage->module_id, 0x13u);
  EXPECT_EQ(linkage->link_version, 0x800u);
  ASSERT_NE(header, nullptr);
  // A null entry ends the table, so this proves there is exactly one gauge.
  EXPECT_EQ(linkage->gauge_header_table[1], nullptr);
  EXPECT_STREQ(header->gauge_name, GetParam().name);
  EXPECT_EQ(imports->panels.id, 0x0Fu);
  EXPECT_EQ(imports->panels.panels, nullptr) << "null until the host writes it";
}

TEST_P(LoadedModule, CarriesABitmapForEveryFrameItDraws) {
  const std::vector<std::uint32_t> ids = module.bitmap_ids();
  const std::set<std::uint32_t> bitmaps(ids.begin(), ids.end());
  EXPECT_EQ(bitmaps.size(), GetParam().bitmaps);
  const std::set<std::uint32_t> missing(GetParam().frames_without_bitmap.begin(),
                                        GetParam().frames_without_bitmap.end());
  const auto elements = chain();
  EXPECT_EQ(elements.size(), GetParam().chain_length);
  for (ELEMENT_HEADER* e : elements) {
    const std::uint32_t frames =
        e->element_type == ELEMENT_TYPE_ICON ? reinterpret_cast<ELEMENT_ICON*>(e)->frame_count : 1;
    for (std::uint32_t i = 0; i < frames; ++i) {
      const std::uint32_t id = e->resource_id + i;
      EXPECT_EQ(has_bitmap(id), missing.count(id) == 0) << "bitmap " << id;
    }
  }
}

TEST_P(LoadedModule, LivesThroughAWholePlacement) {
  imports->panels.panels = &panels;
  events.clear();
  const auto serve = [&](std::int32_t code) { header->gauge_callback(header, code, 0); };
  serve(PANEL_SERVICE_PRE_INITIALIZE);
  for (int frame = 0; frame < 2; ++frame) {
    serve(PANEL_SERVICE_PRE_UPDATE);
    for (ELEMENT_HEADER* e : chain()) {
      if (e->element_type == ELEMENT_TYPE_ICON) {
        auto* icon = reinterpret_cast<ELEMENT_ICON*>(e);
        // An id of 0 means the icon has no source variable to fill before its callback.
        if (icon->source_var.id != 0) read_one(&icon->source_var);
        icon->value_callback(e);
      } else if (e->element_type == ELEMENT_TYPE_SLIDER) {
        auto* slider = reinterpret_cast<ELEMENT_SLIDER*>(e);
        read_one(&slider->source_var_y);
        EXPECT_EQ(slider->value_callback_y(e), 1.0);
        EXPECT_EQ(slider->value_callback_x(e), 0.0);
      }
    }
    serve(PANEL_SERVICE_PRE_DRAW);
  }
  std::size_t clicks = 0;
  for (MOUSERECT* r = header->mouse_rect; r->rect_type != MOUSE_RECT_EOL; ++r) {
    if (r->rect_type != MOUSE_RECT_CHILD) continue;
    // Clicks the top left corner of the area, with all the flags the area declares.
    PIXPOINT where = {r->relative_box.x, r->relative_box.y};
    EXPECT_EQ(r->mouse_function(&where, r->mouse_flags), 0);
    ++clicks;
  }
  EXPECT_EQ(clicks, GetParam().click_areas);
  serve(PANEL_SERVICE_PRE_KILL);
  // A lower bound, since one click may send several events and the service calls may send some
  // too.
  EXPECT_GE(events.size(), clicks) << "every click area sends at least one event";
}

// The module name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, LoadedModule, ::testing::ValuesIn(modules),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
