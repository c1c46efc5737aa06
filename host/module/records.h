// Reading a module's records the way the host walks them. Every walk is bounded and stops at the
// first record that makes no sense, so that a broken module is reported, not followed forever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/host_interface.h"

namespace host {

inline constexpr std::size_t MAX_GAUGE_HEADERS = 64;
inline constexpr std::size_t MAX_IMPORT_ENTRIES = 64;
inline constexpr std::size_t MAX_ELEMENTS = 256;
inline constexpr std::size_t MAX_CHILDREN = 64;
inline constexpr std::size_t MAX_MOUSE_RECTS = 1024;
inline constexpr std::uint32_t MAX_ICON_FRAMES = 1024;

struct HeaderTable {
  std::vector<GAUGEHDR*> headers;  // before the null entry
  bool ended = false;              // the null entry was found within MAX_GAUGE_HEADERS
};
HeaderTable read_header_table(const GAUGESLINKAGE& linkage);

// The ImportTable entry the host writes its PANELS pointer into, or null.
IMPORT_ENTRY* find_panels_entry(IMPORT_TABLE& imports);

// The elements from the root, each before its children, children in list order: the order the
// host draws them in. Element numbers in messages count from 1 in this order.
struct ChainWalk {
  std::vector<ELEMENT_HEADER*> elements;
  std::string problem;  // empty when the walk reached the end of every child list
};
ChainWalk walk_chain(const GAUGEHDR& header);

// The records up to and including the end of list.
struct MouseWalk {
  std::vector<MOUSERECT*> records;
  bool ended = false;  // an end-of-list record was found within MAX_MOUSE_RECTS
};
MouseWalk walk_mouse_list(MOUSERECT* list);

const char* element_kind_name(std::uint32_t element_type);
const char* mouse_kind_name(std::uint32_t rect_type);
const char* cursor_name(std::int32_t cursor);

// "element 2 (icon, resource 200)"
std::string describe_element(std::size_t index, const ELEMENT_HEADER& element);

// The bitmap resource ids an element draws: one, or an icon's frames (at most MAX_ICON_FRAMES).
std::vector<std::uint32_t> bitmap_ids(const ELEMENT_HEADER& element);

// The element's own variables that the host refreshes, whatever their tokens.
struct ElementVariables {
  MODULE_VAR* vars[2] = {};
  std::size_t count = 0;
  MODULE_VAR* const* begin() const { return vars; }
  MODULE_VAR* const* end() const { return vars + count; }
};
ElementVariables element_variables(ELEMENT_HEADER& element);

// A value callback of the chain: an icon's, or one axis of a slider's.
struct ValueCallback {
  std::size_t element = 0;  // index in the chain
  const char* axis = "";    // "", "x " or "y "
  PELEMENT_VALUE_CALLBACK fn = nullptr;
  MODULE_VAR* own = nullptr;  // the variable the host refreshes for it
};
// Every value callback that is set, in chain order.
std::vector<ValueCallback> value_callbacks(const std::vector<ELEMENT_HEADER*>& chain);

inline ELEMENT_ICON& icon_record(ELEMENT_HEADER& e) {
  return *reinterpret_cast<ELEMENT_ICON*>(&e);
}
inline ELEMENT_SLIDER& slider_record(ELEMENT_HEADER& e) {
  return *reinterpret_cast<ELEMENT_SLIDER*>(&e);
}

}  // namespace host
