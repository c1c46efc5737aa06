// Mouse rectangle lists as a gauge declares them: its click areas, wrapped in the parent and the
// two end records the host expects.
#pragma once

#include <array>
#include <cstddef>

#include "frame/host_interface.h"

namespace frame {

inline constexpr std::uint32_t SINGLE_CLICK = MOUSE_LEFTSINGLE;  // 0x20000000
inline constexpr std::uint32_t REPEAT_WHILE_HELD =
    MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;  // 0x20200000

constexpr MOUSERECT click_area(PIXRECT box, CURSOR_TYPE cursor, std::uint32_t mouse_flags,
                               PMOUSE_FUNCTION click) {
  return {
      .rect_type = MOUSE_RECT_CHILD,
      .relative_box = box,
      .cursor = cursor,
      .help_id = 0,
      .mouse_flags = mouse_flags,
      .event_id = 0,
      .mouse_function = click,
      .api_data = 0,
  };
}

namespace detail {
constexpr MOUSERECT frame_record(MOUSE_RECT_TYPE type) {
  return {.rect_type = type, .relative_box = {}, .cursor = CURSOR_NONE};
}
}  // namespace detail

template <std::size_t N>
constexpr std::array<MOUSERECT, N + 3> mouse_list(const MOUSERECT (&click_areas)[N]) {
  std::array<MOUSERECT, N + 3> list{};
  list[0] = detail::frame_record(MOUSE_RECT_PARENT);
  for (std::size_t i = 0; i < N; ++i) list[i + 1] = click_areas[i];
  list[N + 1] = detail::frame_record(MOUSE_RECT_END_PARENT);
  list[N + 2] = detail::frame_record(MOUSE_RECT_EOL);
  return list;
}

// The list of a gauge that takes no clicks: parent, end of parent, end of list.
constexpr std::array<MOUSERECT, 3> mouse_list_without_clicks() {
  return {detail::frame_record(MOUSE_RECT_PARENT), detail::frame_record(MOUSE_RECT_END_PARENT),
          detail::frame_record(MOUSE_RECT_EOL)};
}

}  // namespace frame
