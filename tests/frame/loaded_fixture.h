// The fixture gauge loaded by the real loader, with a host's services that record what it sends.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "frame/host_interface.h"

struct LoadedFixture {
  HMODULE module = nullptr;
  GAUGESLINKAGE* linkage = nullptr;
  IMPORT_TABLE* imports = nullptr;
  GAUGEHDR* header = nullptr;

  LoadedFixture();  // loads FIXTURE_MODULE; fails the test if it cannot
  ~LoadedFixture();
  LoadedFixture(const LoadedFixture&) = delete;
  LoadedFixture& operator=(const LoadedFixture&) = delete;

  void connect();  // writes the recording PANELS into ImportTable
  void serve(std::int32_t code) { header->gauge_callback(header, code, 0); }
  // Runs every service code once, then one frame of values and both clicks.
  void drive_a_whole_life();
};

extern std::vector<std::uint32_t> looked_up_tokens;
extern std::vector<std::pair<std::uint32_t, std::uint32_t>> sent_events;

bool panel_tone_is_loaded();
