/*
 * Reaches into a linked gauge's records by position and checks their shape. The accessors index
 * the element chain and the click areas with at(), so a position past the end throws instead of
 * reading stray memory. The record check walks the same chain from the root to its last element,
 * then reads the raw mouse rectangle list up to its end marker.
 */
#include "tests/gauges/gauge_harness.h"

#include <gtest/gtest.h>

#include <set>

#include "frame/record_walk/record_walk.h"

namespace harness {

using record_walk::all_zero;

ELEMENT_ICON& icon(std::size_t chain_index) {
  ELEMENT_HEADER* e = chain().at(chain_index);
  EXPECT_EQ(e->element_type, ELEMENT_TYPE_ICON);
  return *reinterpret_cast<ELEMENT_ICON*>(e);
}

ELEMENT_SLIDER& slider(std::size_t chain_index) {
  ELEMENT_HEADER* e = chain().at(chain_index);
  EXPECT_EQ(e->element_type, ELEMENT_TYPE_SLIDER);
  return *reinterpret_cast<ELEMENT_SLIDER*>(e);
}

// Clicks the top left corner of the area, with the area's own flags. Counting starts at 1, so n =
// 0 wraps round and at() throws.
std::int32_t click(std::size_t n) {
  MOUSERECT* area = click_areas().at(n - 1);
  PIXPOINT where = {area->relative_box.x, area->relative_box.y};
  return area->mouse_function(&where, area->mouse_flags);
}

void expect_well_formed_records() {
  EXPECT_EQ(Linkage.module_id, 0x13u);
  EXPECT_EQ(Linkage.link_version, 0x800u);
  EXPECT_EQ(Linkage.gauge_header_table[1], nullptr);
  EXPECT_EQ(ImportTable.panels.id, 0x0Fu);
  EXPECT_EQ(ImportTable.end.id, 0u);
  EXPECT_EQ(header().header_version, 800u);
  EXPECT_EQ(header().default_size_mm, 100u);
  EXPECT_NE(header().gauge_callback, nullptr);

  const std::vector<ELEMENT_HEADER*> elements = chain();
  std::set<const void*> failure_lists;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "element " << i);
    const ELEMENT_HEADER* e = elements[i];
    EXPECT_EQ(e->element_type == ELEMENT_TYPE_STATIC_IMAGE, i == 0) << "the root, and only it";
    EXPECT_EQ(e->gauge_header, &header());
    // Must stop the check, since the next line reads through the pointer.
    ASSERT_NE(e->failure_list, nullptr);
    EXPECT_TRUE(all_zero(e->failure_list, sizeof(FAILURE_RECORD)));
    failure_lists.insert(e->failure_list);
    if (i + 1 < elements.size()) {
      EXPECT_EQ(e->child_list[1], nullptr) << "one child per list";
    } else {
      EXPECT_EQ(e->child_list, nullptr);
    }
    // Covers previous_position and as many bytes again right behind it.
    EXPECT_TRUE(all_zero(&e->previous_position, sizeof(PIXPOINT) * 2));
    EXPECT_EQ(e->previous_element, nullptr);
    if (e->element_type == ELEMENT_TYPE_ICON) {
      const auto& ic = *reinterpret_cast<const ELEMENT_ICON*>(e);
      EXPECT_EQ(ic.switch_type, 3u);
      EXPECT_NE(ic.value_callback, nullptr);
      EXPECT_EQ(ic.source_var.value, 0.0) << "values are the host's to fill";
    }
  }
  // The set drops duplicates: three elements that share one list between two of them leave 2
  // entries, not 3.
  EXPECT_EQ(failure_lists.size(), elements.size()) << "no shared failure list";

  const MOUSERECT* list = header().mouse_rect;
  EXPECT_EQ(list[0].rect_type, MOUSE_RECT_PARENT);
  std::size_t i = 1;
  // Stops at the first entry that is no child. With three children i ends at 4, where the parent's
  // end must stand, and the list's end at 5.
  while (list[i].rect_type == MOUSE_RECT_CHILD) {
    EXPECT_NE(list[i].mouse_function, nullptr);
    EXPECT_EQ(list[i].help_id | list[i].event_id | list[i].api_data, 0u);
    ++i;
  }
  EXPECT_EQ(list[i].rect_type, MOUSE_RECT_END_PARENT);
  EXPECT_EQ(list[i + 1].rect_type, MOUSE_RECT_EOL);
  for (std::size_t k : {std::size_t{0}, i, i + 1}) {
    EXPECT_EQ(list[k].cursor, CURSOR_NONE);
    EXPECT_TRUE(all_zero(&list[k].relative_box, sizeof(PIXRECT)));
    EXPECT_EQ(list[k].mouse_flags, 0u);
    EXPECT_EQ(list[k].mouse_function, nullptr);
  }
}

}  // namespace harness
