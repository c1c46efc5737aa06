// Element records as a gauge declares them: one `constinit` link per element, declared leaf first,
// each naming the element drawn over it. Every link carries its own empty failure list and its own
// child list of exactly one entry, so no two elements can share either.
#pragma once

#include "frame/host_interface.h"

namespace frame {

extern GAUGEHDR gauge_header;

inline constexpr std::uint32_t PLAIN_IMAGE =
    IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE | IMAGE_BILINEAR_COLOR;               // 0x83
inline constexpr std::uint32_t LUMINOUS_IMAGE = PLAIN_IMAGE | IMAGE_USE_LUMINOUS;  // 0x4083

template <class Record>
struct ChainLink {
  Record record{};
  FAILURE_RECORD failure_list[1]{};  // only the end record: the element names no failure
  ELEMENT_HEADER* child_list[2]{};   // the one child, then the null end

  constexpr ELEMENT_HEADER* element() { return &record.header; }
};

using StaticImage = ChainLink<ELEMENT_STATIC_IMAGE>;
using Icon = ChainLink<ELEMENT_ICON>;
using Slider = ChainLink<ELEMENT_SLIDER>;

// Passed as the child of the last element: its child list is then null.
inline constexpr ELEMENT_HEADER* end_of_chain = nullptr;

struct ImageFacts {
  std::uint32_t resource_id{};
  PIXPOINT position{};
  std::uint32_t image_flags{};
};

struct IconFacts {
  std::uint32_t resource_id{};  // frame 0; frame i is resource_id + i
  PIXPOINT position{};
  std::uint32_t image_flags{};
  std::uint32_t token{};  // 0: no variable
  std::uint32_t frame_count{};
  PELEMENT_VALUE_CALLBACK value_callback{};
};

struct SliderAxis {
  std::uint32_t token{};  // 0: no variable, never refreshed
  FLOAT64 scale{};        // pixels per unit of the axis's value
  PELEMENT_VALUE_CALLBACK value_callback{};
};

struct SliderFacts {
  std::uint32_t resource_id{};
  PIXPOINT position{};
  std::uint32_t image_flags{};
  SliderAxis x{};
  SliderAxis y{};
};

namespace detail {

template <class Record>
constexpr ELEMENT_HEADER element_header(ChainLink<Record>& self, std::uint32_t type,
                                        std::uint32_t resource_id, PIXPOINT position,
                                        std::uint32_t image_flags, ELEMENT_HEADER* child) {
  return {
      .element_type = type,
      .resource_id = resource_id,
      .position = position,
      .previous_position = {},
      .offset = {},
      .gauge_header = &gauge_header,
      .previous_element = nullptr,
      .child_list = child != nullptr ? self.child_list : nullptr,
      .failure_list = self.failure_list,
      .image_flags = image_flags,
      .reserved = {},
  };
}

constexpr MODULE_VAR module_var(std::uint32_t token) {
  return {.id = token};
}

}  // namespace detail

// The record of a free-standing module variable: only its token is filled.
constexpr MODULE_VAR module_var(std::uint32_t token) {
  return detail::module_var(token);
}

constexpr StaticImage static_image(StaticImage& self, const ImageFacts& facts,
                                   ELEMENT_HEADER* child) {
  return {
      .record = {.header =
                     detail::element_header(self, ELEMENT_TYPE_STATIC_IMAGE, facts.resource_id,
                                            facts.position, facts.image_flags, child)},
      .failure_list = {},
      .child_list = {child, nullptr},
  };
}

constexpr Icon icon(Icon& self, const IconFacts& facts, ELEMENT_HEADER* child) {
  return {
      .record =
          {
              .header = detail::element_header(self, ELEMENT_TYPE_ICON, facts.resource_id,
                                               facts.position, facts.image_flags, child),
              .source_var = detail::module_var(facts.token),
              .switch_type = ICON_SWITCH_TYPE_SET_INDEX,
              .frame_count = facts.frame_count,
              .value_callback = facts.value_callback,
          },
      .failure_list = {},
      .child_list = {child, nullptr},
  };
}

constexpr Slider slider(Slider& self, const SliderFacts& facts, ELEMENT_HEADER* child) {
  return {
      .record =
          {
              .header = detail::element_header(self, ELEMENT_TYPE_SLIDER, facts.resource_id,
                                               facts.position, facts.image_flags, child),
              .source_var_x = detail::module_var(facts.x.token),
              .scale_x = facts.x.scale,
              .source_var_y = detail::module_var(facts.y.token),
              .scale_y = facts.y.scale,
              .value_callback_x = facts.x.value_callback,
              .value_callback_y = facts.y.value_callback,
          },
      .failure_list = {},
      .child_list = {child, nullptr},
  };
}

// What a value callback is handed: the element it belongs to, in its full record form.
inline ELEMENT_ICON& as_icon(ELEMENT_HEADER* element) {
  return *reinterpret_cast<ELEMENT_ICON*>(element);
}
inline ELEMENT_SLIDER& as_slider(ELEMENT_HEADER* element) {
  return *reinterpret_cast<ELEMENT_SLIDER*>(element);
}

}  // namespace frame
