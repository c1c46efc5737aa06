// zep_k_throttle against a model of its rules: the flap and speed-brake mappings, the
// automatic deployment event, the thrust levers' values, the free variables' refresh order and the
// eleven click areas (the first area in list order whose box holds the point takes the press).
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "gauges/throttle/facts.h"
#include "tests/fuzz/fuzz_host.h"

namespace {

using fuzz_host::Event;
namespace gauge = facts::throttle;

// The model, from the gauge's tables of rules ---------------------------------------------------

constexpr std::uint32_t FLAP = gauge::FLAP_LEVER.id, SPEED_BRAKE = gauge::SPEED_BRAKE.id;
constexpr std::uint32_t LEFT = gauge::LEFT_THRUST.id, RIGHT = gauge::RIGHT_THRUST.id;
// Refreshed in this order at pre-update.
constexpr std::uint32_t WATCH_A = gauge::DEPLOY_WATCH_A.id, WATCH_B = gauge::DEPLOY_WATCH_B.id;
constexpr std::uint32_t tokens[] = {FLAP, SPEED_BRAKE, LEFT, RIGHT, WATCH_A, WATCH_B, 0, 999};

// Flap: exactly 16384 gives 3; above 10922 (16384 aside) 2; above 5461 1; else the value.
double flap_frame(double v) {
  if (v == 16384.0) return 3.0;
  if (v > 10922.0) return 2.0;
  if (v > 5461.0) return 1.0;
  return v;
}

// Speed brake: with both watched variables non-zero, the deploy event and its result plus 2 as
// an unsigned 32-bit number; otherwise above 16384 gives 2, exactly 4800 gives 1, else the value.
double speed_brake_frame(double v, double a, double b, std::int32_t result, bool* sends) {
  *sends = a != 0.0 && b != 0.0;
  if (*sends) return static_cast<double>(static_cast<std::uint32_t>(result) + 2u);
  if (v > 16384.0) return 2.0;
  if (v == 4800.0) return 1.0;
  return v;
}

// The gauge's click areas, where the host finds them.
struct Area {
  int x, y, w, h;
  std::uint32_t event;
  bool repeats;
};
constexpr auto areas = [] {
  std::array<Area, gauge::CLICK_AREAS.size()> all{};
  for (std::size_t i = 0; i < all.size(); ++i) {
    const gauge::ClickArea& a = gauge::CLICK_AREAS[i];
    all[i] = {a.area.x, a.area.y, a.area.width, a.area.height, a.event.id, a.held};
  }
  return all;
}();

int area_at(int x, int y) {  // -1: none
  for (int i = 0; i < static_cast<int>(std::size(areas)); ++i) {
    const Area& a = areas[i];
    if (x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h) return i;
  }
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fuzz_host::Host& host = fuzz_host::connect();
  const std::vector<ELEMENT_HEADER*> chain = fuzz_host::chain();
  const std::vector<MOUSERECT*> mouse = fuzz_host::click_areas();
  if (chain.size() != 5 || mouse.size() != std::size(areas)) {
    fuzz_host::broken("the records hold 5 elements and 11 click areas", 0, 5, chain.size());
  }
  // The free variables are module records and keep what the last input's pre-update left; a
  // pre-update with every token at 0 starts each input alike.
  fuzz_host::serve(PANEL_SERVICE_PRE_UPDATE);
  fuzz_host::take_lookups();
  double watch_a = 0.0, watch_b = 0.0;  // as of the last pre-update
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
      case 0:
        host.variables[in.PickValueInArray(tokens)] = fuzz_host::value(in);
        break;
      case 1: {
        fuzz_host::serve(PANEL_SERVICE_PRE_UPDATE);
        const std::vector<std::uint32_t> order = {WATCH_A, WATCH_B};
        if (fuzz_host::take_lookups() != order) {
          fuzz_host::broken("pre-update looks up token 60, then 324", 0, 60, 0);
        }
        watch_a = host.variables[WATCH_A];
        watch_b = host.variables[WATCH_B];
        break;
      }
      case 2: {  // a frame: every value callback, after its variable is refreshed
        const double flap = host.variables[FLAP];
        fuzz_host::expect_value("flap lever mapping", flap, flap_frame(flap),
                                fuzz_host::icon_value(chain[1]));
        for (int lever = 0; lever < 2; ++lever) {
          const double v = host.variables[lever == 0 ? LEFT : RIGHT];
          fuzz_host::expect_value("thrust lever y value unchanged", v, v,
                                  fuzz_host::slider_value(chain[2 + lever], true));
          fuzz_host::expect_value("thrust lever x value stays 0 (token 0)", 0, 0.0,
                                  fuzz_host::slider_value(chain[2 + lever], false));
        }
        const std::vector<std::int32_t> results = fuzz_host::script_results(in, host, 1);
        const double v = host.variables[SPEED_BRAKE];
        bool sends = false;
        const double expected = speed_brake_frame(v, watch_a, watch_b, results[0], &sends);
        fuzz_host::take_events();
        fuzz_host::expect_value("speed-brake lever mapping", v, expected,
                                fuzz_host::icon_value(chain[4]));
        fuzz_host::expect_events("automatic deployment sends 65786=16384 once per call",
                                 sends ? std::vector<Event>{{gauge::SPEED_BRAKE_DEPLOY.id, 16384}}
                                       : std::vector<Event>{},
                                 fuzz_host::take_events());
        fuzz_host::take_lookups();
        break;
      }
      case 3: {  // a press or a repeat tick at a point: the area there sends its event, returns 0
        const int x = in.ConsumeIntegralInRange(-5, 350);
        const int y = in.ConsumeIntegralInRange(-5, 405);
        const int a = area_at(x, y);
        if (a < 0) break;
        const bool repeat = in.ConsumeBool() && areas[a].repeats;
        const std::vector<std::int32_t> results = fuzz_host::script_results(in, host, 1);
        PIXPOINT point{x, y};
        MOUSERECT& rect = *mouse[static_cast<std::size_t>(a)];
        if (rect.relative_box.x != areas[a].x || rect.relative_box.y != areas[a].y ||
            rect.relative_box.width != areas[a].w || rect.relative_box.height != areas[a].h) {
          fuzz_host::broken("click area box of the table", a + 1, areas[a].x, rect.relative_box.x);
        }
        const std::uint32_t flags = MOUSE_LEFTSINGLE | (repeat ? MOUSE_DOWN_REPEAT : 0u);
        const std::int32_t returned = rect.mouse_function(&point, flags);
        fuzz_host::expect_value("a click function returns 0", a + 1, 0, returned);
        fuzz_host::expect_events("a click sends its area's event with 0, once",
                                 {{areas[a].event, 0}}, fuzz_host::take_events());
        break;
      }
      default:
        fuzz_host::serve(in.PickValueInArray(
            {PANEL_SERVICE_PRE_INITIALIZE, PANEL_SERVICE_PRE_DRAW, PANEL_SERVICE_PRE_KILL}));
        fuzz_host::expect_events("the service callback sends nothing", {},
                                 fuzz_host::take_events());
        break;
    }
  }
  return 0;
}
