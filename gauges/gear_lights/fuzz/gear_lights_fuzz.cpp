// zepk_gearlights against a model of its rules: each lamp follows only its own token; exactly
// 16383 is down (2), above 100 in transit (1), anything else passes through; no events, no clicks.
#include <cstdint>

#include "gauges/engine_warning/facts.h"
#include "gauges/gear_lights/facts.h"
#include "tests/fuzz/fuzz_host.h"

namespace {

namespace gauge = facts::gear_lights;
constexpr std::uint32_t lamp_tokens[] = {gauge::TOP_LAMP.id, gauge::LEFT_LAMP.id,
                                         gauge::RIGHT_LAMP.id};
// Beside them tokens no lamp reads: none, the one after the last, a warning lamp's.
constexpr std::uint32_t tokens[] = {
    lamp_tokens[0],     lamp_tokens[1],
    lamp_tokens[2],     0,
    lamp_tokens[2] + 1, facts::engine_warning::engine_1.lamp_token.id};

double lamp_frame(double v) {
  if (v == 16383.0) return 2.0;
  if (v > 100.0) return 1.0;
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fuzz_host::Host& host = fuzz_host::connect();
  const std::vector<ELEMENT_HEADER*> chain = fuzz_host::chain();
  if (chain.size() != 4 || !fuzz_host::click_areas().empty()) {
    fuzz_host::broken("four elements and no click area", 0, 4, chain.size());
  }
  fuzz_host::drive_values(in, host, tokens, [&](fuzz_host::Host& h) {
    for (std::size_t lamp = 0; lamp < 3; ++lamp) {
      const double v = h.variables[lamp_tokens[lamp]];
      fuzz_host::expect_value("gear lamp mapping", v, lamp_frame(v),
                              fuzz_host::icon_value(chain[1 + lamp]));
    }
    fuzz_host::expect_events("the gear lights send nothing", {}, fuzz_host::take_events());
  });
  return 0;
}
