// The shipped modules driven by our panel host, with the real loader: what a panel designer's
// simulator would do with them, frame by frame, and what ends up on the panel.
#pragma once

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "host/drawing/image.h"
#include "host/module/host_session.h"
#include "host/module/module.h"
#include "host/module/placement.h"
#include "host/module/platform.h"

namespace host {
// How a failed expectation shows an event: as the scenario language writes it.
inline void PrintTo(const SentEvent& e, std::ostream* out) {
  *out << e.id << "=" << e.value;
}
}  // namespace host

namespace hosted {

struct Point {
  long long x = 0;
  long long y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// One host session with any number of modules and placements. Modules are loaded once each;
// every placement is alive from place() until the panel goes.
class Panel {
 public:
  Panel();
  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  host::HostSession session;

  // A new placement of the module (a file in the shipped module folder, without ".gau").
  host::Placement& place(const std::string& module);
  void set(std::uint32_t token, double value) { session.variables.set(token, value); }
  std::vector<host::SentEvent> take_events();

 private:
  host::Platform platform_;
  host::ActiveSession active_;
  std::deque<host::LoadedGauge> gauges_;
  std::deque<host::Placement> placements_;
};

// One frame of the placement, and what it drew, clipped to the gauge.
host::Image frame(host::Placement& p);
// Every point the last frame's elements put a pixel on, before clipping: where each visible
// pixel of each drawn bitmap lands.
std::vector<Point> ink(const host::Placement& p);
std::vector<Point> ink(const host::Placement& p, std::size_t element);
// The bitmap as it was decoded by the host.
const host::Image& bitmap(const host::Placement& p, std::uint32_t resource_id);
std::size_t count_drawn(const host::Image& picture);

}  // namespace hosted
