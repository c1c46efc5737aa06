// The shapes the host relies on, read off the fixture gauge's records as the host would see them.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "frame/exports.h"
#include "frame/gauge.h"
#include "frame/record_walk/record_walk.h"
#include "tests/fixtures/fixture_gauge.h"

namespace {

using record_walk::all_zero;

// Pointers to the live records, not copies, in chain order. The tests below index the result: 0 is
// the static image, 1 the icon and 2 the slider.
std::vector<ELEMENT_HEADER*> chain_from_root() {
  return record_walk::chain_of(*Linkage.gauge_header_table[0]);
}

TEST(Linkage, NamesOneGaugeHeaderAndTheHostVersions) {
  EXPECT_EQ(Linkage.module_id, 0x13u);
  EXPECT_EQ(Linkage.link_version, 0x800u);
  EXPECT_EQ(Linkage.module_flags, 0u);
  EXPECT_EQ(Linkage.module_priority, 0u);
  // ASSERT rather than EXPECT, because both pointers are called just below and a null one would
  // crash the whole program.
  ASSERT_NE(Linkage.module_init, nullptr);
  ASSERT_NE(Linkage.module_deinit, nullptr);
  Linkage.module_init();
  Linkage.module_deinit();
  EXPECT_EQ(Linkage.gauge_header_table[0], &frame::gauge_header);
  // The table carries no count, so the null after the single header is what ends it.
  EXPECT_EQ(Linkage.gauge_header_table[1], nullptr);
}

// The end entry is recognised by its id of 0. The panels pointer has to be null here, so nothing
// in this program may connect a host before this test runs.
TEST(ImportTable, IsThePanelsEntryThenTheEndWithNoPointerYet) {
  EXPECT_EQ(ImportTable.panels.id, 0x0Fu);
  EXPECT_EQ(ImportTable.panels.panels, nullptr);
  EXPECT_EQ(ImportTable.end.id, 0u);
  EXPECT_EQ(ImportTable.end.panels, nullptr);
}

TEST(GaugeHeader, CarriesTheFixedValuesAndNothingElse) {
  const GAUGEHDR& h = frame::gauge_header;
  EXPECT_EQ(h.header_version, 800u);
  EXPECT_STREQ(h.gauge_name, "fixture_gauge");
  EXPECT_EQ(h.default_size_mm, 100u);
  EXPECT_EQ(h.gauge_callback, &frame::service_callback);
  ASSERT_NE(h.elements_list, nullptr);
  ASSERT_NE(h.mouse_rect, nullptr);
  EXPECT_EQ(h.user_data, 0u);
  EXPECT_EQ(h.parameters, nullptr);
  EXPECT_EQ(h.usage, nullptr);
  // The optional routines and the reserved slots are gathered so that one loop can require all
  // eleven to be null; the service callback is the only routine the header supplies.
  const void* routines[] = {h.query_routine,  h.install_routine,  h.initialize_routine,
                            h.update_routine, h.generate_routine, h.draw_routine,
                            h.kill_routine,   h.reserved[0],      h.reserved[1],
                            h.reserved[2],    h.reserved[3]};
  for (const void* r : routines) EXPECT_EQ(r, nullptr);
}

TEST(ElementChain, VisitsEachElementOnceAndEndsAtANullChildList) {
  const std::vector<ELEMENT_HEADER*> chain = chain_from_root();
  // Has to stop the test on a mismatch: the loop indexes kinds by chain position, and a fourth
  // element would read past its end.
  ASSERT_EQ(chain.size(), 3u);
  // A set drops repeats, so an element reached twice would make it smaller than the chain.
  EXPECT_EQ(std::set<ELEMENT_HEADER*>(chain.begin(), chain.end()).size(), chain.size());
  const std::uint32_t kinds[] = {ELEMENT_TYPE_STATIC_IMAGE, ELEMENT_TYPE_ICON, ELEMENT_TYPE_SLIDER};
  for (std::size_t i = 0; i < chain.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(chain[i]->element_type, kinds[i]);
    EXPECT_EQ(chain[i]->gauge_header, &frame::gauge_header);
    EXPECT_EQ(chain[i]->previous_element, nullptr);
    EXPECT_TRUE(all_zero(&chain[i]->previous_position, sizeof(PIXPOINT)));
    EXPECT_TRUE(all_zero(&chain[i]->offset, sizeof(PIXPOINT)));
    EXPECT_TRUE(all_zero(chain[i]->reserved, sizeof chain[i]->reserved));
    // Each element but the last points to a null-terminated list of one child. The last has no
    // list at all: its child_list is itself null, not a list whose first entry is null.
    if (i + 1 < chain.size()) {
      ASSERT_NE(chain[i]->child_list, nullptr);
      EXPECT_EQ(chain[i]->child_list[1], nullptr) << "a child list holds exactly one element";
    } else {
      EXPECT_EQ(chain[i]->child_list, nullptr);
    }
  }
  EXPECT_EQ(chain[0]->position.x, 0);
  EXPECT_EQ(chain[1]->position.x, -1) << "positions may be negative";
  EXPECT_EQ(chain[0]->image_flags, 0x83u);
  // Differs from the static image's flags only in one bit: 0x4083 - 0x83 = 0x4000.
  EXPECT_EQ(chain[1]->image_flags, 0x4083u);
}

TEST(ElementChain, EveryElementHasItsOwnEmptyFailureList) {
  std::set<FAILURE_RECORD*> lists;
  for (ELEMENT_HEADER* e : chain_from_root()) {
    ASSERT_NE(e->failure_list, nullptr);
    // Only the first record is examined; being all zero, it leaves the list with no entries.
    EXPECT_TRUE(all_zero(e->failure_list, sizeof(FAILURE_RECORD)));
    lists.insert(e->failure_list);
  }
  // Distinct addresses are counted: three elements sharing one list would give 1 here instead of
  // 3.
  EXPECT_EQ(lists.size(), chain_from_root().size()) << "no two elements share a failure list";
}

TEST(ElementChain, IconAndSliderFieldsOutsideTheirFactsAreZero) {
  const std::vector<ELEMENT_HEADER*> chain = chain_from_root();
  // The element is viewed as an icon because of its place in the chain, as the slider is below. If
  // the fixture's order changes, these indices have to change with it.
  const ELEMENT_ICON& icon = frame::as_icon(chain[1]);
  EXPECT_EQ(icon.source_var.id, fixture::ICON_TOKEN);
  EXPECT_EQ(icon.source_var.value, 0.0);
  EXPECT_EQ(icon.source_var.host_variable, nullptr);
  EXPECT_EQ(icon.switch_type, 3u);
  EXPECT_EQ(icon.frame_count, 2u);
  EXPECT_NE(icon.value_callback, nullptr);
  EXPECT_EQ(icon.reserved_after_var, 0u);
  EXPECT_TRUE(all_zero(icon.reserved_before_count, sizeof icon.reserved_before_count));
  EXPECT_TRUE(all_zero(icon.reserved_before_callback, sizeof icon.reserved_before_callback));
  EXPECT_TRUE(all_zero(icon.reserved_after_callback, sizeof icon.reserved_after_callback));

  const ELEMENT_SLIDER& slider = frame::as_slider(chain[2]);
  // The fixture slider moves on the y axis only, so its x variable and scale stay zero. Both value
  // callbacks must still be set, the unused axis included.
  EXPECT_TRUE(all_zero(&slider.source_var_x, sizeof slider.source_var_x));
  EXPECT_EQ(slider.scale_x, 0.0);
  EXPECT_EQ(slider.source_var_y.id, fixture::SLIDER_Y_TOKEN);
  EXPECT_EQ(slider.scale_y, -0.5);
  EXPECT_NE(slider.value_callback_x, nullptr);
  EXPECT_NE(slider.value_callback_y, nullptr);
  EXPECT_TRUE(all_zero(slider.reserved, sizeof slider.reserved));

  // The cast from header to full element holds only while the header is the first member of
  // ELEMENT_STATIC_IMAGE.
  const ELEMENT_STATIC_IMAGE& image = *reinterpret_cast<ELEMENT_STATIC_IMAGE*>(chain[0]);
  EXPECT_EQ(image.host_image, nullptr);
  EXPECT_EQ(image.host_save_buffer, nullptr);
}

// The list is flat: nesting is shown by order alone, with the children between the parent record
// and its end record. A pointer to it carries no length, so the loop is bounded by the expected
// kinds, and a missing end record shows up as a wrong type at index 4.
TEST(MouseList, IsParentChildrenEndOfParentEndOfList) {
  const MOUSERECT* list = frame::gauge_header.mouse_rect;
  const std::uint32_t kinds[] = {MOUSE_RECT_PARENT, MOUSE_RECT_CHILD, MOUSE_RECT_CHILD,
                                 MOUSE_RECT_END_PARENT, MOUSE_RECT_EOL};
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    SCOPED_TRACE(i);
    const MOUSERECT& r = list[i];
    EXPECT_EQ(r.rect_type, kinds[i]);
    EXPECT_EQ(r.help_id, 0u);
    EXPECT_EQ(r.event_id, 0u);
    EXPECT_EQ(r.api_data, 0u);
    // Only child records are clickable, so they alone need a function and a cursor. The three
    // records that frame them must leave box, flags, function and cursor unset.
    if (r.rect_type == MOUSE_RECT_CHILD) {
      EXPECT_NE(r.mouse_function, nullptr);
      EXPECT_NE(r.cursor, CURSOR_NONE);
    } else {
      EXPECT_EQ(r.cursor, CURSOR_NONE);
      EXPECT_TRUE(all_zero(&r.relative_box, sizeof r.relative_box));
      EXPECT_EQ(r.mouse_flags, 0u);
      EXPECT_EQ(r.mouse_function, nullptr);
    }
  }
  EXPECT_EQ(list[1].mouse_flags, 0x20000000u);
  // The second click area has one bit more than the first: 0x20200000 - 0x20000000 = 0x00200000.
  EXPECT_EQ(list[2].mouse_flags, 0x20200000u);
}

TEST(MouseList, WithoutClicksIsTheThreeFrameRecords) {
  // Being constexpr, the list must be buildable at compile time, and a wrong size stops the build
  // before the indexing below can go out of range.
  constexpr auto list = frame::mouse_list_without_clicks();
  static_assert(list.size() == 3);
  EXPECT_EQ(list[0].rect_type, MOUSE_RECT_PARENT);
  EXPECT_EQ(list[1].rect_type, MOUSE_RECT_END_PARENT);
  EXPECT_EQ(list[2].rect_type, MOUSE_RECT_EOL);
  for (const MOUSERECT& r : list) {
    // The number is written out instead of CURSOR_NONE, so the value stored in the record is
    // itself pinned.
    EXPECT_EQ(r.cursor, -1);
    EXPECT_EQ(r.mouse_function, nullptr);
    EXPECT_TRUE(all_zero(&r.relative_box, sizeof r.relative_box));
  }
}

}  // namespace
