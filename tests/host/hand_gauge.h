// A gauge's records built by hand from the host's record forms, without the frame: the shape every
// good module has, which a test then breaks in one place to prove that the host notices.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/host_interface.h"
#include "host/module/module.h"
#include "tests/host/fixtures/fixture_art.h"

namespace hand {

struct Call {
  int rect = 0;  // 1 or 2: which click function
  PIXPOINT point;
  std::uint32_t flags = 0;
};
inline std::vector<Call> calls;  // every click function call, in order
inline double icon_value = 0.0;  // what the icon's value callback returns
inline double slider_x = 0.0, slider_y = 0.0;

inline FLOAT64 GAUGE_CALL icon_cb(ELEMENT_HEADER*) {
  return icon_value;
}
inline FLOAT64 GAUGE_CALL slider_x_cb(ELEMENT_HEADER*) {
  return slider_x;
}
inline FLOAT64 GAUGE_CALL slider_y_cb(ELEMENT_HEADER*) {
  return slider_y;
}
inline std::int32_t GAUGE_CALL click_1(PIXPOINT* p, std::uint32_t flags) {
  calls.push_back({1, *p, flags});
  return 0;
}
inline std::int32_t GAUGE_CALL click_2(PIXPOINT* p, std::uint32_t flags) {
  calls.push_back({2, *p, flags});
  return 0;
}
inline std::vector<std::int32_t> services;  // every service code, in order
inline void GAUGE_CALL service(GAUGEHDR*, std::int32_t code, std::uintptr_t) {
  services.push_back(code);
}

// Background 100 at (0, 0); icon 200 (2 frames) at (-1, 2); slider 300 at (4, 5) with scales
// 1 and -0.5. Click areas: 1 at (2, 3) 10 x 5, single; 2 at (8, 3) 10 x 5, repeating.
struct HandGauge {
  GAUGESLINKAGE linkage{};
  GAUGEHDR* more_headers[2]{};  // room for a test that puts a second header in the table
  IMPORT_TABLE imports{};
  GAUGEHDR header{};
  ELEMENT_STATIC_IMAGE background{};
  ELEMENT_ICON icon{};
  ELEMENT_SLIDER slider{};
  ELEMENT_HEADER* background_children[3]{};
  ELEMENT_HEADER* icon_children[2]{};
  FAILURE_RECORD failures[3][1]{};
  ELEMENT_HEADER* root = nullptr;
  MOUSERECT mouse[6]{};
  const char* name = "hand_gauge";

  HandGauge() {
    linkage = {GAUGE_MODULE_ID, nullptr, nullptr, 0, 0, GAUGE_LINK_VERSION, {&header, nullptr}};
    imports = {{IMPORT_ID_PANELS, nullptr}, {IMPORT_ID_END, nullptr}};
    root = &background.header;
    header.header_version = GAUGE_HEADER_VERSION;
    header.gauge_name = name;
    header.elements_list = &root;
    header.default_size_mm = 100;
    header.mouse_rect = mouse;
    header.gauge_callback = service;
    auto element = [&](ELEMENT_HEADER& e, std::uint32_t type, std::uint32_t id, PIXPOINT at,
                       ELEMENT_HEADER** children, int n) {
      e.element_type = type;
      e.resource_id = id;
      e.position = at;
      e.gauge_header = &header;
      e.child_list = children;
      e.failure_list = failures[n];
      e.image_flags = IMAGE_USE_TRANSPARENCY;
    };
    element(background.header, ELEMENT_TYPE_STATIC_IMAGE, 100, {0, 0}, background_children, 0);
    element(icon.header, ELEMENT_TYPE_ICON, 200, {-1, 2}, icon_children, 1);
    element(slider.header, ELEMENT_TYPE_SLIDER, 300, {4, 5}, nullptr, 2);
    background_children[0] = &icon.header;
    icon_children[0] = &slider.header;
    icon.switch_type = ICON_SWITCH_TYPE_SET_INDEX;
    icon.frame_count = 2;
    icon.value_callback = icon_cb;
    slider.scale_x = 1.0;
    slider.scale_y = -0.5;
    slider.value_callback_x = slider_x_cb;
    slider.value_callback_y = slider_y_cb;
    auto frame_record = [](std::uint32_t type) {
      MOUSERECT r{};
      r.rect_type = type;
      r.cursor = CURSOR_NONE;
      return r;
    };
    mouse[0] = frame_record(MOUSE_RECT_PARENT);
    mouse[1] = {MOUSE_RECT_CHILD, {2, 3, 10, 5}, CURSOR_HAND, 0, MOUSE_LEFTSINGLE, 0, click_1, 0};
    mouse[2] = {MOUSE_RECT_CHILD,
                {8, 3, 10, 5},
                CURSOR_UPARROW,
                0,
                MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT,
                0,
                click_2,
                0};
    mouse[3] = frame_record(MOUSE_RECT_END_PARENT);
    mouse[4] = frame_record(MOUSE_RECT_EOL);
  }
  HandGauge(const HandGauge&) = delete;
  HandGauge& operator=(const HandGauge&) = delete;

  // What the host holds once it has read these records, with the given bitmaps.
  host::LoadedGauge loaded(const host::ModuleFile& file) {
    host::LoadedGauge g;
    g.path = "hand_gauge.gau";
    g.name = "hand_gauge";
    g.file = file;
    g.header = &header;
    g.chain = host::walk_chain(header);
    g.mouse = host::walk_mouse_list(header.mouse_rect);
    for (ELEMENT_HEADER* e : g.chain.elements) {
      for (std::uint32_t id : host::bitmap_ids(*e)) g.art.emplace(id, host::load_bitmap(file, id));
    }
    const host::Bitmap& back = g.art.at(100);
    g.width = back.sprite.image.width;
    g.height = back.sprite.image.height;
    return g;
  }
};

inline constexpr host::Pixel BACK = host::rgb(1, 1, 1);
inline constexpr host::Pixel FRAME0 = host::rgb(2, 0, 0);
inline constexpr host::Pixel KNOB = host::rgb(0, 0, 3);

// Background 100 is 20 x 10; icon frame 200 is 3 x 3; frame 201 has no bitmap; slider 300 2 x 2.
inline host::ModuleFile hand_art() {
  host::ModuleFile file;
  file.bitmap = [](std::uint32_t id) -> host::BitmapBytes {
    switch (id) {
      case 100:
        return {host_fixture::encode_dib(host::Image(20, 10, BACK), 24, false), {}};
      case 200:
        return {host_fixture::encode_dib(host::Image(3, 3, FRAME0), 24, false), {}};
      case 300:
        return {host_fixture::encode_dib(host::Image(2, 2, KNOB), 24, true), {}};
      default:
        return {};
    }
  };
  return file;
}

}  // namespace hand
