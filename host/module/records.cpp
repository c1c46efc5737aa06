/*
 * Turns the tables a gauge module carries, which end in a null or a marker record instead of a
 * count, into vectors, pointers and short texts for messages. The walks copy no record: what they
 * return points into the module's own memory, so it is good only while the module stays loaded.
 * walk_chain() comes before value_callbacks(), which works on the elements it collected, while
 * bitmap_ids() and element_variables() take one element at a time. The element type decides which
 * larger record a header is cast to, and an unknown type yields nothing.
 */
#include "host/module/records.h"

#include <algorithm>

namespace host {

HeaderTable read_header_table(const GAUGESLINKAGE& linkage) {
  HeaderTable table;
  // The table is declared with two slots, but a module may carry more: walk it as memory.
  GAUGEHDR* const* entry = linkage.gauge_header_table;
  // The null has to lie in the first MAX_GAUGE_HEADERS slots: 63 headers and a null set `ended`,
  // while 64 headers come back with it false.
  for (std::size_t i = 0; i < MAX_GAUGE_HEADERS; ++i) {
    if (entry[i] == nullptr) {
      table.ended = true;
      break;
    }
    table.headers.push_back(entry[i]);
  }
  return table;
}

IMPORT_ENTRY* find_panels_entry(IMPORT_TABLE& imports) {
  IMPORT_ENTRY* entry = &imports.panels;
  // Slot 0 is the declared `panels` entry and the later ones are read as memory behind it. Null is
  // returned both when the end id comes first and when no slot up to the limit holds either id.
  for (std::size_t i = 0; i < MAX_IMPORT_ENTRIES; ++i) {
    if (entry[i].id == IMPORT_ID_PANELS) return &entry[i];
    if (entry[i].id == IMPORT_ID_END) return nullptr;
  }
  return nullptr;
}

namespace {

void visit(ELEMENT_HEADER* element, ChainWalk& walk) {
  if (!walk.problem.empty()) return;
  // Looked up before it is added, so a list that leads back to an ancestor ends here instead of
  // recursing without end. An element shared by two lists counts as a repeat too. The number is
  // the one it would have had: a root that lists itself is reported as element 2.
  if (std::find(walk.elements.begin(), walk.elements.end(), element) != walk.elements.end()) {
    walk.problem = describe_element(walk.elements.size() + 1, *element);
    walk.problem += " is reached twice";
    return;
  }
  if (walk.elements.size() == MAX_ELEMENTS) {
    walk.problem = std::string("more than ") + std::to_string(MAX_ELEMENTS) + " elements";
    return;
  }
  walk.elements.push_back(element);
  if (element->child_list == nullptr) return;
  // A child list without a null in its first MAX_CHILDREN slots falls out of the loop and becomes
  // the problem below.
  for (std::size_t i = 0; i < MAX_CHILDREN; ++i) {
    ELEMENT_HEADER* child = element->child_list[i];
    if (child == nullptr) return;
    visit(child, walk);
    // Unwinds the whole recursion, so the first problem found is the one kept and `elements` holds
    // what was reached before it.
    if (!walk.problem.empty()) return;
  }
  walk.problem = "a child list of more than " + std::to_string(MAX_CHILDREN) + " entries";
}

}  // namespace

ChainWalk walk_chain(const GAUGEHDR& header) {
  ChainWalk walk;
  if (header.elements_list == nullptr || *header.elements_list == nullptr) {
    walk.problem = "the gauge header names no root element";
    return walk;
  }
  visit(*header.elements_list, walk);
  return walk;
}

MouseWalk walk_mouse_list(MOUSERECT* list) {
  MouseWalk walk;
  if (list == nullptr) return walk;
  for (std::size_t i = 0; i < MAX_MOUSE_RECTS; ++i) {
    // Added before the test, so that the end record is itself in `records`.
    walk.records.push_back(&list[i]);
    if (list[i].rect_type == MOUSE_RECT_EOL) {
      walk.ended = true;
      break;
    }
  }
  return walk;
}

const char* element_kind_name(std::uint32_t element_type) {
  switch (element_type) {
    case ELEMENT_TYPE_STATIC_IMAGE:
      return "static image";
    case ELEMENT_TYPE_SLIDER:
      return "slider";
    case ELEMENT_TYPE_ICON:
      return "icon";
    default:
      return "unknown kind";
  }
}

const char* mouse_kind_name(std::uint32_t rect_type) {
  switch (rect_type) {
    case MOUSE_RECT_EOL:
      return "end of list";
    case MOUSE_RECT_PARENT:
      return "parent";
    case MOUSE_RECT_CHILD:
      return "child";
    case MOUSE_RECT_END_PARENT:
      return "end of parent";
    default:
      return "unknown kind";
  }
}

const char* cursor_name(std::int32_t cursor) {
  switch (cursor) {
    case CURSOR_NONE:
      return "none";
    case CURSOR_UPARROW:
      return "uparrow";
    case CURSOR_DOWNARROW:
      return "downarrow";
    case CURSOR_HAND:
      return "hand";
    default:
      return "other";
  }
}

std::string describe_element(std::size_t index, const ELEMENT_HEADER& element) {
  return "element " + std::to_string(index) + " (" + element_kind_name(element.element_type) +
         ", resource " + std::to_string(element.resource_id) + ")";
}

std::vector<std::uint32_t> bitmap_ids(const ELEMENT_HEADER& element) {
  std::vector<std::uint32_t> ids;
  switch (element.element_type) {
    case ELEMENT_TYPE_ICON: {
      const auto& icon = *reinterpret_cast<const ELEMENT_ICON*>(&element);
      // Frames have consecutive ids: resource 200 with 3 frames gives 200, 201 and 202. The cap
      // keeps a nonsense frame count from filling memory.
      const std::uint32_t frames = std::min(icon.frame_count, MAX_ICON_FRAMES);
      for (std::uint32_t i = 0; i < frames; ++i) ids.push_back(element.resource_id + i);
      break;
    }
    case ELEMENT_TYPE_STATIC_IMAGE:
    case ELEMENT_TYPE_SLIDER:
      ids.push_back(element.resource_id);
      break;
    default:
      break;
  }
  return ids;
}

std::vector<ValueCallback> value_callbacks(const std::vector<ELEMENT_HEADER*>& chain) {
  std::vector<ValueCallback> out;
  // `i` counts from 0, while element numbers in messages count from 1. A slider can give two
  // entries, x before y.
  for (std::size_t i = 0; i < chain.size(); ++i) {
    ELEMENT_HEADER& e = *chain[i];
    if (e.element_type == ELEMENT_TYPE_ICON) {
      ELEMENT_ICON& icon = icon_record(e);
      if (icon.value_callback != nullptr) {
        out.push_back({i, "", icon.value_callback, &icon.source_var});
      }
    } else if (e.element_type == ELEMENT_TYPE_SLIDER) {
      ELEMENT_SLIDER& slider = slider_record(e);
      if (slider.value_callback_x != nullptr) {
        out.push_back({i, "x ", slider.value_callback_x, &slider.source_var_x});
      }
      if (slider.value_callback_y != nullptr) {
        out.push_back({i, "y ", slider.value_callback_y, &slider.source_var_y});
      }
    }
  }
  return out;
}

// Unlike value_callbacks(), this gives a variable whether or not a callback is set for it, so a
// slider has two in any case.
ElementVariables element_variables(ELEMENT_HEADER& element) {
  switch (element.element_type) {
    case ELEMENT_TYPE_ICON:
      return {{&icon_record(element).source_var}, 1};
    case ELEMENT_TYPE_SLIDER:
      return {{&slider_record(element).source_var_x, &slider_record(element).source_var_y}, 2};
    default:
      return {};
  }
}

}  // namespace host
