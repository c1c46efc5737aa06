/*
 * Loads the fixture gauge as a real DLL, plays the host towards it and records what it asks for.
 * The constructor finds the two exported tables, connect() hands over the recording services, and
 * serve() or drive_a_whole_life() then calls into the gauge. The records are globals shared by all
 * fixtures, so a test that compares them clears them first.
 */
#include "tests/frame/loaded_fixture.h"

#include <gtest/gtest.h>

std::vector<std::uint32_t> looked_up_tokens;
std::vector<std::pair<std::uint32_t, std::uint32_t>> sent_events;

namespace {

std::int32_t GAUGE_CALL record_event(std::uint32_t event_id, std::uint32_t value) {
  sent_events.emplace_back(event_id, value);
  return 0;
}

void GAUGE_CALL record_lookup(MODULE_VAR* var) {
  looked_up_tokens.push_back(var->id);
  var->value = 1.0;
}

PANELS recording_panels = {record_event, record_lookup};

}  // namespace

bool panel_tone_is_loaded() {
  return GetModuleHandleW(L"PanelTone.dll") != nullptr;
}

LoadedFixture::LoadedFixture() {
  // By its wide name: the ANSI code page cannot spell every folder a clone may be in.
  module = LoadLibraryW(L"" FIXTURE_MODULE);
  if (module == nullptr) {
    ADD_FAILURE() << "cannot load " << FIXTURE_MODULE << ": error " << GetLastError();
    return;
  }
  linkage = reinterpret_cast<GAUGESLINKAGE*>(GetProcAddress(module, "Linkage"));
  imports = reinterpret_cast<IMPORT_TABLE*>(GetProcAddress(module, "ImportTable"));
  EXPECT_NE(linkage, nullptr);
  EXPECT_NE(imports, nullptr);
  // Without the export the header stays null; check it before serving any code.
  if (linkage != nullptr) header = linkage->gauge_header_table[0];
}

LoadedFixture::~LoadedFixture() {
  if (module != nullptr) FreeLibrary(module);
}

void LoadedFixture::connect() {
  imports->panels.panels = &recording_panels;
}

void LoadedFixture::drive_a_whole_life() {
  serve(PANEL_SERVICE_PRE_INITIALIZE);
  serve(PANEL_SERVICE_PRE_UPDATE);
  ELEMENT_HEADER* icon = (*header->elements_list)->child_list[0];
  reinterpret_cast<ELEMENT_ICON*>(icon)->value_callback(icon);
  serve(PANEL_SERVICE_PRE_DRAW);
  // The table carries no count and ends at its MOUSE_RECT_EOL entry; entries other than child
  // rectangles are stepped over.
  for (MOUSERECT* r = header->mouse_rect; r->rect_type != MOUSE_RECT_EOL; ++r) {
    if (r->rect_type != MOUSE_RECT_CHILD) continue;
    PIXPOINT where = {r->relative_box.x, r->relative_box.y};
    EXPECT_EQ(r->mouse_function(&where, r->mouse_flags), 0);
  }
  serve(PANEL_SERVICE_PRE_KILL);
}
