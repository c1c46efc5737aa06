/*
 * Turns fuzz input into variable values and event results, and checks what a gauge gives back
 * against a target's model. The generators consume bytes from the caller's provider, so the order
 * of calls decides how the rest of an input is read, and changing it gives saved inputs a new
 * meaning. The checks stop the process at the first mismatch, so a target does not run on with its
 * model out of step.
 */
#include "tests/fuzz/fuzz_host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace fuzz_host {
namespace {

using Limits = std::numeric_limits<double>;
// Both signs of zero and of NaN are listed because same() compares bits and tells them apart.
const double interesting[] = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              2.0,
                              3.0,
                              100.0,
                              100.5,
                              101.0,
                              4799.5,
                              4800.0,
                              5461.0,
                              5461.5,
                              10922.0,
                              10922.5,
                              16383.0,
                              16383.5,
                              16384.0,
                              16384.5,
                              20000.0,
                              -500.0,
                              0.999,
                              1.000001,
                              Limits::quiet_NaN(),
                              -Limits::quiet_NaN(),
                              Limits::infinity(),
                              -Limits::infinity(),
                              Limits::denorm_min(),
                              -Limits::denorm_min(),
                              Limits::max(),
                              Limits::lowest()};

}  // namespace

// The cast does not check element_type, so the caller must pass an icon.
double icon_value(ELEMENT_HEADER* element) {
  return fake_host::icon_value(*reinterpret_cast<ELEMENT_ICON*>(element));
}

double slider_value(ELEMENT_HEADER* element, bool y_axis) {
  auto& slider = *reinterpret_cast<ELEMENT_SLIDER*>(element);
  return y_axis ? fake_host::slider_y_value(slider) : fake_host::slider_x_value(slider);
}

double value(FuzzedDataProvider& in) {
  // Two of the four choices use the list, so about half the draws hit a special value.
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
    case 1:
      return in.PickValueInArray(interesting);
    case 2: {
      const std::uint64_t bits = in.ConsumeIntegral<std::uint64_t>();
      double v;
      // Copying the bytes keeps the exact pattern, including unusual NaNs, which a numeric
      // conversion would not.
      std::memcpy(&v, &bits, sizeof v);
      return v;
    }
    default:
      return static_cast<double>(in.ConsumeIntegralInRange<std::int32_t>(-20, 20000));
  }
}

std::vector<std::int32_t> script_results(FuzzedDataProvider& in, Host& h, std::size_t count) {
  std::vector<std::int32_t> results;
  for (std::size_t i = 0; i < count; ++i) {
    // The bool is drawn first, and a full integer is consumed only when it is false.
    results.push_back(in.ConsumeBool() ? 0 : in.ConsumeIntegral<std::int32_t>());
  }
  // Replaces whatever an earlier call left unused, so the host's queue and the returned copy for
  // the model start level.
  h.results.assign(results.begin(), results.end());
  return results;
}

bool same(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void broken(const char* rule, double input, double expected, double found) {
  // Seventeen significant digits are enough to identify any finite double exactly.
  std::fprintf(stderr, "gauge breaks its rule: %s: input %.17g, expected %.17g, found %.17g\n",
               rule, input, expected, found);
  std::abort();
}

void expect_value(const char* rule, double input, double expected, double found) {
  if (!same(expected, found)) broken(rule, input, expected, found);
}

void expect_events(const char* rule, const std::vector<Event>& expected,
                   const std::vector<Event>& found) {
  // Order counts as well as content: the same events in another sequence are a mismatch.
  if (expected == found) return;
  std::fprintf(stderr, "gauge breaks its rule: %s: expected %zu events, found %zu:", rule,
               expected.size(), found.size());
  for (const Event& e : found) std::fprintf(stderr, " %u=%u", e.first, e.second);
  std::fprintf(stderr, "\n");
  std::abort();
}

}  // namespace fuzz_host
