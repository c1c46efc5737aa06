#include "tests/fuzz/fuzz_host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "frame/exports.h"
#include "tests/support/record_walk.h"

namespace fuzz_host {
namespace {

Host host;

std::int32_t GAUGE_CALL trigger_key_event(std::uint32_t event_id, std::uint32_t value) {
  host.events.emplace_back(event_id, value);
  return host.next_result < host.results.size() ? host.results[host.next_result++] : 0;
}

void GAUGE_CALL lookup_var(MODULE_VAR* var) {
  host.lookups.push_back(var->id);
  const auto found = host.variables.find(var->id);
  var->previous_value = var->value;
  var->value = found == host.variables.end() ? 0.0 : found->second;
}

PANELS panels = {trigger_key_event, lookup_var};

using Limits = std::numeric_limits<double>;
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

Host& connect() {
  host = Host{};
  ImportTable.panels.panels = &panels;
  return host;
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

double icon_value(ELEMENT_HEADER* element) {
  auto& icon = *reinterpret_cast<ELEMENT_ICON*>(element);
  if (icon.source_var.id != 0) lookup_var(&icon.source_var);
  return icon.value_callback(element);
}

double slider_value(ELEMENT_HEADER* element, bool y_axis) {
  auto& slider = *reinterpret_cast<ELEMENT_SLIDER*>(element);
  MODULE_VAR& var = y_axis ? slider.source_var_y : slider.source_var_x;
  if (var.id != 0) lookup_var(&var);
  return (y_axis ? slider.value_callback_y : slider.value_callback_x)(element);
}

std::vector<Event> take_events() {
  std::vector<Event> e;
  e.swap(host.events);
  return e;
}

std::vector<std::uint32_t> take_lookups() {
  std::vector<std::uint32_t> l;
  l.swap(host.lookups);
  return l;
}

double value(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
    case 1:
      return in.PickValueInArray(interesting);
    case 2: {
      const std::uint64_t bits = in.ConsumeIntegral<std::uint64_t>();
      double v;
      std::memcpy(&v, &bits, sizeof v);
      return v;
    }
    default:
      return static_cast<double>(in.ConsumeIntegralInRange<std::int32_t>(-20, 20000));
  }
}

void script_results(FuzzedDataProvider& in, Host& h, std::size_t count) {
  h.results.clear();
  h.next_result = 0;
  for (std::size_t i = 0; i < count; ++i) {
    h.results.push_back(in.ConsumeBool() ? 0 : in.ConsumeIntegral<std::int32_t>());
  }
}

bool same(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void broken(const char* rule, double input, double expected, double found) {
  std::fprintf(stderr, "gauge breaks its rule: %s: input %.17g, expected %.17g, found %.17g\n",
               rule, input, expected, found);
  std::abort();
}

void expect_value(const char* rule, double input, double expected, double found) {
  if (!same(expected, found)) broken(rule, input, expected, found);
}

void expect_events(const char* rule, const std::vector<Event>& expected,
                   const std::vector<Event>& found) {
  if (expected == found) return;
  std::fprintf(stderr, "gauge breaks its rule: %s: expected %zu events, found %zu:", rule,
               expected.size(), found.size());
  for (const Event& e : found) std::fprintf(stderr, " %u=%u", e.first, e.second);
  std::fprintf(stderr, "\n");
  std::abort();
}

}  // namespace fuzz_host
