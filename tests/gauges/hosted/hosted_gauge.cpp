/*
 * Loads gauge modules into one host session, runs them frame by frame and measures what they draw.
 * place() opens and connects a module on first use and starts a placement's life; frame() then
 * runs and draws it. ink() reads the views left by the last frame, so a frame has to come first.
 */
#include "tests/gauges/hosted/hosted_gauge.h"

#include <stdexcept>

#include "tests/support/this_platform.h"

namespace hosted {

// The session is declared before active_, so it is complete when active_ takes it and is destroyed
// after it.
Panel::Panel() : platform_(this_platform::platform()), active_(session) {}

Panel::~Panel() {
  // Every life ends before any module is disconnected. A test may have ended a placement itself,
  // so end_life() has to bear a second call.
  for (host::Placement& p : placements_) host::end_life(p);
  for (host::LoadedGauge& g : gauges_) host::disconnect(g, platform_.shield);
}

host::Placement& Panel::place(const std::string& module) {
  const std::string path = std::string(MODULE_DIRECTORY) + "/" + module + ".gau";
  host::LoadedGauge* gauge = nullptr;
  for (host::LoadedGauge& g : gauges_) {
    if (g.path == path) gauge = &g;
  }
  if (gauge == nullptr) {
    // A deque does not move its elements when it grows at the end, so references to earlier
    // modules and placements stay valid through later place() calls.
    gauge = &gauges_.emplace_back(host::open_gauge(platform_, path));
    host::require_drawable(*gauge);
    host::connect(*gauge, platform_.shield);
  }
  host::Placement& p = placements_.emplace_back(host::make_placement(*gauge, platform_.shield));
  host::begin_life(p);
  return p;
}

std::vector<host::SentEvent> Panel::take_events() {
  std::vector<host::SentEvent> sent;
  // The swap leaves the session's list empty, so the next call returns only events sent after this
  // one.
  sent.swap(session.events.sent);
  return sent;
}

host::Image frame(host::Placement& p) {
  host::run_frame(p);
  return host::draw(p);
}

std::vector<Point> ink(const host::Placement& p, std::size_t element) {
  std::vector<Point> points;
  const host::ElementView& v = p.views.at(element);
  if (v.sprite == nullptr) return points;
  const host::Image& image = v.sprite->image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Black counts as ink unless the element is drawn transparent.
      if (v.transparent && host::is_pure_black(image.at(x, y))) continue;
      points.push_back({v.x + x, v.y + y});
    }
  }
  return points;
}

std::vector<Point> ink(const host::Placement& p) {
  std::vector<Point> points;
  for (std::size_t i = 0; i < p.views.size(); ++i) {
    // A point covered by two elements is listed twice, whereas count_drawn() counts each pixel of
    // the finished picture once.
    const std::vector<Point> of_element = ink(p, i);
    points.insert(points.end(), of_element.begin(), of_element.end());
  }
  return points;
}

const host::Image& bitmap(const host::Placement& p, std::uint32_t resource_id) {
  const host::Bitmap* b = host::find_bitmap(*p.gauge, resource_id);
  if (b == nullptr || b->status != host::BitmapStatus::present) {
    throw std::runtime_error("no bitmap " + std::to_string(resource_id));
  }
  return b->sprite.image;
}

std::size_t count_drawn(const host::Image& picture) {
  std::size_t drawn = 0;
  for (host::Pixel p : picture.pixels) drawn += p != host::NOTHING;
  return drawn;
}

}  // namespace hosted
