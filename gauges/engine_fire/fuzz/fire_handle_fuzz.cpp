// zep_k_engfire1 / zep_k_engfire2 against a model of its rules: the handle and bottle states, the
// events each click sends with the results folded into the bottle state, and the first pre-draw
// that clears both. The states live in the module for the whole process, so each input starts
// from the states the value callbacks show, which must be a handle state of 0 or 1.
#include <cstdint>
#include <vector>

#include "gauges/engine_fire/facts.h"
#include "tests/fuzz/fuzz_host.h"

namespace {

using fuzz_host::Event;

constexpr bool left = ENGINE_UNDER_TEST == 1;
constexpr const facts::engine_fire::EngineFacts& engine =
    left ? facts::engine_fire::left_engine : facts::engine_fire::right_engine;
constexpr std::uint32_t HANDLE_EVENT = engine.handle_event.id;
constexpr std::uint32_t BOTTLE_EVENT = engine.bottle_event.id;

bool first_draw_done = false;  // module-wide, like the gauge's own

struct Model {
  std::int32_t handle = 0;
  std::int32_t bottle = 0;

  // Handle click: pull (bottle event 0, handle event 1, bottle = r1 + r2 + 1 wrapping) or push
  // back (with the bottle at 0: handle event 0, bottle event 0; otherwise nothing).
  std::vector<Event> handle_click(const std::vector<std::int32_t>& results) {
    handle = handle == 1 ? 0 : 1;
    if (handle == 1) {
      bottle = static_cast<std::int32_t>(static_cast<std::uint32_t>(results[0]) +
                                         static_cast<std::uint32_t>(results[1]) + 1u);
      return {{BOTTLE_EVENT, 0}, {HANDLE_EVENT, 1}};
    }
    if (bottle == 0) return {{HANDLE_EVENT, 0}, {BOTTLE_EVENT, 0}};
    return {};
  }

  // Bottle click: armed (1) discharges, the event's result the new state; otherwise it arms. A
  // bottle state of 0 afterwards sends the handle home.
  std::vector<Event> bottle_click(const std::vector<std::int32_t>& results) {
    std::vector<Event> sent;
    if (bottle == 1) {
      bottle = results[0];
      sent = {{BOTTLE_EVENT, 0}};
    } else {
      bottle = 1;
    }
    if (bottle == 0) handle = 0;
    return sent;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fuzz_host::Host& host = fuzz_host::connect();
  const std::vector<ELEMENT_HEADER*> chain = fuzz_host::chain();
  const std::vector<MOUSERECT*> mouse = fuzz_host::click_areas();
  if (chain.size() != 3 || mouse.size() != 2) {
    fuzz_host::broken("three elements and two click areas", 0, 3, chain.size());
  }
  Model model;
  model.handle = static_cast<std::int32_t>(fuzz_host::icon_value(chain[1]));
  model.bottle = static_cast<std::int32_t>(fuzz_host::icon_value(chain[2]));
  if (model.handle != 0 && model.handle != 1) {
    fuzz_host::broken("the handle state is 0 or 1", 0, 0, model.handle);
  }
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0:
      case 1: {
        const bool handle = in.ConsumeBool();
        const std::vector<std::int32_t> results = fuzz_host::script_results(in, host, 2);
        PIXPOINT point{in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>()};
        const std::int32_t returned =
            mouse[handle ? 0 : 1]->mouse_function(&point, MOUSE_LEFTSINGLE);
        fuzz_host::expect_value("a click function returns 0", handle, 0, returned);
        const std::vector<Event> expected =
            handle ? model.handle_click(results) : model.bottle_click(results);
        fuzz_host::expect_events(handle ? "handle click events" : "bottle click events", expected,
                                 fuzz_host::take_events());
        break;
      }
      case 2:
        fuzz_host::serve(PANEL_SERVICE_PRE_DRAW);
        if (!first_draw_done) model = {};
        first_draw_done = true;
        break;
      default:
        fuzz_host::serve(in.PickValueInArray(
            {PANEL_SERVICE_PRE_INITIALIZE, PANEL_SERVICE_PRE_UPDATE, PANEL_SERVICE_PRE_KILL}));
        break;
    }
    host.variables[engine.handle_token.id] = fuzz_host::value(in);  // named, never read
    fuzz_host::expect_value("handle icon shows the handle state", model.handle, model.handle,
                            fuzz_host::icon_value(chain[1]));
    fuzz_host::expect_value("bottle icon shows the bottle state", model.bottle, model.bottle,
                            fuzz_host::icon_value(chain[2]));
    fuzz_host::expect_events("the value callbacks send nothing", {}, fuzz_host::take_events());
  }
  return 0;
}
