// A host in miniature for one gauge linked into a test: scripted services, the element chain as
// the host walks it, and the record checks every module must pass.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "frame/exports.h"
#include "frame/host_interface.h"

namespace harness {

using Event = std::pair<std::uint32_t, std::uint32_t>;  // event id, value

struct Host {
  std::map<std::uint32_t, FLOAT64> variables;  // token -> value; unknown tokens read 0
  std::vector<Event> events;
  std::vector<std::uint32_t> lookups;  // tokens in the order they were looked up
  std::deque<std::int32_t> results;    // returned by trigger_key_event in turn, then 0
  int sound_loads = 0;                 // PanelTone loaded by the module, each time panel_tone()
  std::vector<void*> sound_releases;   // the handles it gave back, in order
};

// Connects the gauge to a fresh host; the previous one is forgotten.
Host& connect();
// The handle that the host's PanelTone loader returns.
void* panel_tone();

GAUGEHDR& header();
std::vector<ELEMENT_HEADER*> chain();
ELEMENT_ICON& icon(std::size_t chain_index);
ELEMENT_SLIDER& slider(std::size_t chain_index);
std::vector<MOUSERECT*> click_areas();

void serve(std::int32_t service_id);
// What the host does per frame for one element: refresh its variables, then ask.
FLOAT64 icon_value(ELEMENT_ICON& element);
FLOAT64 slider_y_value(ELEMENT_SLIDER& element);
FLOAT64 slider_x_value(ELEMENT_SLIDER& element);
// Calls click area n (1 = the first child rectangle); returns the click function's result.
std::int32_t click(std::size_t n);

// The shapes every module's records have, whatever the gauge.
void expect_well_formed_records();

}  // namespace harness
