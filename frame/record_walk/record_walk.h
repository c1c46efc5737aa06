// Walking a gauge's records the way the host does, for tests on either side of the loader.
#pragma once

#include <cstddef>
#include <vector>

#include "frame/host_interface.h"

namespace record_walk {

// The chain from the root, following the first entry of each child list; bounded so that a
// broken chain ends the walk instead of the test.
inline std::vector<ELEMENT_HEADER*> chain_of(const GAUGEHDR& header) {
  std::vector<ELEMENT_HEADER*> elements;
  for (ELEMENT_HEADER* e = *header.elements_list; e != nullptr && elements.size() < 64;
       e = e->child_list != nullptr ? e->child_list[0] : nullptr) {
    elements.push_back(e);
  }
  return elements;
}

// The child rectangles of the mouse list, in list order.
inline std::vector<MOUSERECT*> click_areas_of(const GAUGEHDR& header) {
  std::vector<MOUSERECT*> areas;
  for (MOUSERECT* r = header.mouse_rect; r->rect_type != MOUSE_RECT_EOL; ++r) {
    if (r->rect_type == MOUSE_RECT_CHILD) areas.push_back(r);
  }
  return areas;
}

inline bool all_zero(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

}  // namespace record_walk
