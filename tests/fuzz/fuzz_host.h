// The host side of a fuzz target: the gauge's real records and callbacks linked in, the host in
// miniature (tests/support/fake_host.h) with event results taken from the fuzz input, and the
// checks a target makes against its model of the gauge's rules. A broken rule aborts with a
// message, which libFuzzer reports as a crash with the input that caused it.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "tests/support/fake_host.h"

namespace fuzz_host {

// The host itself: fuzz_host::connect(), fuzz_host::Host and the rest.
using namespace fake_host;

// What the host does per element and frame, for an element of either kind.
double icon_value(ELEMENT_HEADER* element);
double slider_value(ELEMENT_HEADER* element, bool y_axis);

// A value for a simulator variable: often one of the values a gauge compares with or a special
// one (NaN, infinities, zeros, denormals), otherwise any 64-bit pattern or a whole number.
double value(FuzzedDataProvider& in);
// Results for the next events: mostly 0 (the simulator took it), sometimes anything; returns
// them, as the host hands them out in turn.
std::vector<std::int32_t> script_results(FuzzedDataProvider& in, Host& host, std::size_t count);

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
