// The panel host's cost per placement-frame beside the gauge's own frame, in one process: one
// gauge linked in at the module's optimisation, opened and placed by the host's core as a panel
// does, and the same calls into the gauge made directly. Built once per shipped gauge as
// host_frame_<gauge>. Prints figures; it asserts nothing about them.
//
//   host_frame_<gauge> [TOKEN=VALUE]...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/exports.h"
#include "host/module/host_session.h"
#include "host/module/module.h"
#include "host/module/placement.h"

namespace {

struct ValueCall {
  PELEMENT_VALUE_CALLBACK callback;
  ELEMENT_HEADER* element;
};

template <class F>
double nanoseconds_per_round(int rounds, F&& f) {
  double best = 1e300;
  for (int batch = 0; batch < 5; ++batch) {  // best of five: the least disturbed
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) f();
    const auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::nano>(end - start).count() / rounds);
  }
  return best;
}

host::Loader linked_gauge() {
  host::Loader platform;
  platform.open = [](const std::string&) {
    host::ModuleFile file;
    file.linkage = &Linkage;
    file.imports = &ImportTable;
    file.bitmap = [](std::uint32_t) { return host::BitmapBytes{}; };
    file.bitmap_ids = [] { return std::vector<std::uint32_t>{}; };
    return file;
  };
  platform.shield = host::unshielded();
  return platform;
}

// The gauge's own work in a frame: the calls run_frame makes into it, made directly.
double gauge_frame_ns(host::LoadedGauge& gauge, int rounds) {
  GAUGEHDR* header = gauge.header;
  std::vector<ValueCall> values;
  for (ELEMENT_HEADER* e : gauge.chain.elements) {
    if (e->element_type == ELEMENT_TYPE_ICON)
      values.push_back({host::icon_record(*e).value_callback, e});
    if (e->element_type == ELEMENT_TYPE_SLIDER) {
      values.push_back({host::slider_record(*e).value_callback_x, e});
      values.push_back({host::slider_record(*e).value_callback_y, e});
    }
  }
  volatile FLOAT64 sum = 0;
  return nanoseconds_per_round(rounds, [&] {
    header->gauge_callback(header, PANEL_SERVICE_PRE_UPDATE, 0);
    for (const ValueCall& c : values) sum = sum + c.callback(c.element);
    header->gauge_callback(header, PANEL_SERVICE_PRE_DRAW, 0);
  });
}

double placement_frame_ns(host::LoadedGauge& gauge, std::size_t placements, int rounds) {
  std::vector<host::Placement> placed;
  for (std::size_t i = 0; i < placements; ++i) {
    placed.push_back(host::make_placement(gauge, host::unshielded()));
  }
  for (host::Placement& p : placed) host::begin_life(p);
  const double ns = nanoseconds_per_round(rounds, [&] {
    for (host::Placement& p : placed) host::run_frame(p);
  });
  for (host::Placement& p : placed) host::end_life(p);
  return ns / static_cast<double>(placements);
}

}  // namespace

int main(int argc, char** argv) {
  host::HostSession session;
  for (int i = 1; i < argc; ++i) {
    char* end = nullptr;
    const unsigned long token = std::strtoul(argv[i], &end, 10);
    if (*end != '=') {
      std::fprintf(stderr, "host_frame: '%s' is not TOKEN=VALUE\n", argv[i]);
      return 2;
    }
    session.variables.set(static_cast<std::uint32_t>(token), std::strtod(end + 1, nullptr));
  }
  const host::ActiveSession active(session);
  const host::Loader platform = linked_gauge();
  host::LoadedGauge gauge = host::open_gauge(platform, "linked.gau");
  host::connect(gauge, platform.shield);

  constexpr int FRAMES = 20000;  // placement-frames per batch, whatever the placements
  const double own = gauge_frame_ns(gauge, FRAMES);
  std::printf("%-24s gauge %6.1f ns/frame", gauge.header->gauge_name, own);
  for (std::size_t placements : {1, 10, 100, 1000}) {
    const double per = placement_frame_ns(gauge, placements,
                                          std::max<int>(1, FRAMES / static_cast<int>(placements)));
    std::printf("  %4zu: %7.1f ns %6.1fx", placements, per, per / own);
  }
  std::printf("\n");
  host::disconnect(gauge, platform.shield);
  return 0;
}
