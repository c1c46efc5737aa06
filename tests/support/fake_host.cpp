/*
 * One file-local Host backs both the PANELS table and the tone loader: the gauge's calls land in
 * its logs, and a test sets variables and results through the reference from connect(). Call
 * connect() before driving the gauge, since it puts the table into ImportTable. The value helpers
 * refresh an element's variable first and then run its callback, so the callback sees the current
 * value.
 */
#include "tests/support/fake_host.h"

#include "frame/record_walk/record_walk.h"
#include "frame/sound_library.h"

namespace fake_host {
namespace {

Host host;

// Logs the event even when no result is queued; with results {5, 7}, three calls return 5, 7, 0.
std::int32_t GAUGE_CALL trigger_key_event(std::uint32_t event_id, std::uint32_t value) {
  host.events.emplace_back(event_id, value);
  if (host.results.empty()) return 0;
  const std::int32_t result = host.results.front();
  host.results.pop_front();
  return result;
}

void GAUGE_CALL lookup_var(MODULE_VAR* var) {
  host.lookups.push_back(var->id);
  const auto found = host.variables.find(var->id);
  // Must precede the overwrite: refreshing with 3 and then 5 leaves previous_value 3 and value 5.
  var->previous_value = var->value;
  var->value = found == host.variables.end() ? 0.0 : found->second;
}

PANELS panels = {trigger_key_event, lookup_var};

// Only its address matters, as a non-null handle that tests can compare.
int panel_tone_library = 0;

void refresh(MODULE_VAR& var) {
  if (var.id != 0) lookup_var(&var);
}

void* load_panel_tone() {
  ++host.sound_loads;
  return &panel_tone_library;
}

void release_panel_tone(void* handle) {
  host.sound_releases.push_back(handle);
}

}  // namespace

Host& connect() {
  // Assigns in place, so references from an earlier connect() stay valid but see the emptied
  // state.
  host = Host{};
  ImportTable.panels.panels = &panels;
  return host;
}

void* panel_tone() {
  return &panel_tone_library;
}

GAUGEHDR& header() {
  return *Linkage.gauge_header_table[0];
}

std::vector<ELEMENT_HEADER*> chain() {
  return record_walk::chain_of(header());
}

std::vector<MOUSERECT*> click_areas() {
  return record_walk::click_areas_of(header());
}

void serve(std::int32_t service_id) {
  header().gauge_callback(&header(), service_id, 0);
}

FLOAT64 icon_value(ELEMENT_ICON& element) {
  refresh(element.source_var);
  return element.value_callback(&element.header);
}

FLOAT64 slider_y_value(ELEMENT_SLIDER& element) {
  refresh(element.source_var_y);
  return element.value_callback_y(&element.header);
}

FLOAT64 slider_x_value(ELEMENT_SLIDER& element) {
  refresh(element.source_var_x);
  return element.value_callback_x(&element.header);
}

std::vector<Event> take_events() {
  std::vector<Event> e;
  // Swapping with an empty vector also clears the log for the next take.
  e.swap(host.events);
  return e;
}

std::vector<std::uint32_t> take_lookups() {
  std::vector<std::uint32_t> l;
  l.swap(host.lookups);
  return l;
}

}  // namespace fake_host

// The frame's loader natively finds no PanelTone (sound_library_absent.cpp). Defined here, this
// one keeps that member of the frame's archive out of the program's link, so that the module's
// own service callback loads and releases through the host in miniature.
constinit const frame::SoundLibraryLoader frame::system_sound_loader = {
    fake_host::load_panel_tone, fake_host::release_panel_tone};
