// The simulator's side in miniature, for a gauge linked into a test program (the gauge tests and
// the fuzz targets): PANELS services and a PanelTone loader that record what the gauge asks, and
// the per-frame calls the host makes. Lookups fill the variables as our panel host does.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "frame/exports.h"
#include "frame/host_interface.h"

namespace fake_host {

using Event = std::pair<std::uint32_t, std::uint32_t>;  // event id, value

struct Host {
  std::map<std::uint32_t, FLOAT64> variables;  // token -> value; unknown tokens read 0
  std::vector<Event> events;                   // since the last take_events()
  std::vector<std::uint32_t> lookups;          // tokens in lookup order, since take_lookups()
  std::deque<std::int32_t> results;            // returned by trigger_key_event in turn, then 0
  int sound_loads = 0;                // PanelTone loaded by the module, each time panel_tone()
  std::vector<void*> sound_releases;  // the handles it gave back, in order
};

// Connects the linked gauge to a fresh host; the previous one is forgotten.
Host& connect();
// The handle that the host's PanelTone loader returns.
void* panel_tone();

GAUGEHDR& header();
std::vector<ELEMENT_HEADER*> chain();
std::vector<MOUSERECT*> click_areas();
void serve(std::int32_t service_id);
// What the host does per frame for one element: refresh its variables (token 0 is not looked
// up), then ask.
FLOAT64 icon_value(ELEMENT_ICON& element);
FLOAT64 slider_y_value(ELEMENT_SLIDER& element);
FLOAT64 slider_x_value(ELEMENT_SLIDER& element);
std::vector<Event> take_events();
std::vector<std::uint32_t> take_lookups();

}  // namespace fake_host
