// The host side of a fuzz target: the gauge's real records and callbacks linked in, PANELS
// services that take their results from the fuzz input, and the checks a target makes against its
// model of the gauge's rules. A broken rule aborts with a message, which libFuzzer reports as a
// crash with the input that caused it.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "frame/host_interface.h"

namespace fuzz_host {

using Event = std::pair<std::uint32_t, std::uint32_t>;  // event id, value

struct Host {
  std::map<std::uint32_t, double> variables;  // token -> value; others read 0
  std::vector<Event> events;                  // since the last take_events()
  std::vector<std::uint32_t> lookups;         // since the last take_lookups()
  std::vector<std::int32_t> results;          // trigger_key_event answers these in turn, then 0
  std::size_t next_result = 0;
};

// Connects the linked gauge to a fresh host.
Host& connect();

GAUGEHDR& header();
std::vector<ELEMENT_HEADER*> chain();
std::vector<MOUSERECT*> click_areas();
void serve(std::int32_t service_id);
// What the host does per element and frame: refresh the variable when its token is not 0, ask.
double icon_value(ELEMENT_HEADER* element);
double slider_value(ELEMENT_HEADER* element, bool y_axis);
std::vector<Event> take_events();
std::vector<std::uint32_t> take_lookups();

// A value for a simulator variable: often one of the values a gauge compares with or a special
// one (NaN, infinities, zeros, denormals), otherwise any 64-bit pattern or a whole number.
double value(FuzzedDataProvider& in);
// Results for the next events: mostly 0 (the simulator took it), sometimes anything.
void script_results(FuzzedDataProvider& in, Host& host, std::size_t count);

// For a gauge that only shows values: until the input runs out, either sets one of `tokens` to a
// fuzzed value or serves a random service code and then calls `check` with the host.
template <std::size_t N, class Check>
void drive_values(FuzzedDataProvider& in, Host& host, const std::uint32_t (&tokens)[N],
                  Check&& check) {
  while (in.remaining_bytes() > 0) {
    if (in.ConsumeBool()) {
      host.variables[in.PickValueInArray(tokens)] = value(in);
      continue;
    }
    serve(in.PickValueInArray({PANEL_SERVICE_PRE_INITIALIZE, PANEL_SERVICE_PRE_UPDATE,
                               PANEL_SERVICE_PRE_DRAW, PANEL_SERVICE_PRE_KILL}));
    check(host);
  }
}

// Equal as the gauge would return them: bit for bit, so NaN equals NaN and -0 is not 0.
bool same(double a, double b);

[[noreturn]] void broken(const char* rule, double input, double expected, double found);
void expect_value(const char* rule, double input, double expected, double found);
void expect_events(const char* rule, const std::vector<Event>& expected,
                   const std::vector<Event>& found);

}  // namespace fuzz_host
