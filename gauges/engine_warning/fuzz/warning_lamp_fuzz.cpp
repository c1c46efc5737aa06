// zep_k_engwarn1_center / zep_k_engwarn2_center against a model of its rules: the lamp is frame 0
// (lit) only while its engine's token reads exactly 1, frame 1 (dark) for every other value.
#include <cstdint>

#include "gauges/engine_warning/facts.h"
#include "tests/fuzz/fuzz_host.h"

namespace {

namespace gauge = facts::engine_warning;
constexpr std::uint32_t lamp_token =
    (ENGINE_UNDER_TEST == 1 ? gauge::engine_1 : gauge::engine_2).lamp_token.id;
constexpr std::uint32_t tokens[] = {gauge::engine_1.lamp_token.id, gauge::engine_2.lamp_token.id, 0,
                                    1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fuzz_host::Host& host = fuzz_host::connect();
  const std::vector<ELEMENT_HEADER*> chain = fuzz_host::chain();
  if (chain.size() != 2 || !fuzz_host::click_areas().empty()) {
    fuzz_host::broken("two elements and no click area", 0, 2, chain.size());
  }
  fuzz_host::drive_values(in, host, tokens, [&](fuzz_host::Host& h) {
    const double v = h.variables[lamp_token];
    fuzz_host::expect_value("warning lamp: lit only at exactly 1", v, v == 1.0 ? 0.0 : 1.0,
                            fuzz_host::icon_value(chain[1]));
    fuzz_host::expect_events("the warning lamp sends nothing", {}, fuzz_host::take_events());
  });
  return 0;
}
