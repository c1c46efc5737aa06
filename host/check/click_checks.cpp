// clicks.no-fault and clicks.return-zero.
#include <random>

#include "host/basics/error.h"
#include "host/check/behaviour_checks.h"
#include "host/check/opened_for_checks.h"
#include "host/module/gauge_under_test.h"
#include "host/module/host_session.h"
#include "host/module/placement.h"

namespace host {
namespace {

// Gives 0 two times in five, 1 and -1 one time each, and otherwise any 32-bit value, so the module
// meets ordinary results as well as odd ones.
std::int32_t random_click_result(std::mt19937_64& rng) {
  switch (rng() % 5) {
    case 0:
    case 1:
      return 0;
    case 2:
      return 1;
    case 3:
      return -1;
    default:
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(rng()));
  }
}

// The bounds are 64-bit so that a box's position plus its size cannot overflow. With lo 1 and hi 4
// the result is 1, 2 or 3; an empty range gives lo and draws nothing from rng.
std::int32_t between(std::mt19937_64& rng, std::int64_t lo, std::int64_t hi) {  // lo..hi-1
  if (hi <= lo) return static_cast<std::int32_t>(lo);
  return static_cast<std::int32_t>(
      lo + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(hi - lo)));
}

}  // namespace

void click_checks(const Platform& platform, const std::string& path,
                  const BehaviourOptions& options, CheckReport& report) {
  std::optional<GaugeUnderTest> under_test;
  if (!open_for_checks(under_test, platform, path, report, checks::clicks_no_fault,
                       checks::clicks_return_zero))
    return;
  const LoadedGauge& gauge = under_test->gauge;
  std::vector<const MOUSERECT*> areas;
  for (const MOUSERECT* r : gauge.mouse.records) {
    // The positive width and height also ensure that a point drawn inside the box later comes from
    // a range that is not empty.
    if (r->rect_type == MOUSE_RECT_CHILD && r->mouse_function != nullptr &&
        (r->mouse_flags & MOUSE_LEFTSINGLE) != 0 && r->relative_box.width > 0 &&
        r->relative_box.height > 0) {
      areas.push_back(r);
    }
  }
  if (areas.empty()) {
    report.add(checks::clicks_no_fault, Verdict::skip,
               "the mouse list holds no child rectangle that takes a left click");
    report.add(checks::clicks_return_zero, Verdict::skip, "no click function");
    return;
  }

  // The constant gives the clicks a random stream of their own from the shared seed. Replays need
  // the same draws in the same order, so adding, removing or moving a draw changes what a reported
  // seed reproduces.
  std::mt19937_64 rng(options.seed ^ 0x636c69636b73ull);  // "clicks"
  HostSession& session = under_test->session;
  std::uint64_t calls = 0, repeats = 0, presses = 0, frames = 0;
  // Indexed by the rectangle number that on_click receives, with one slot more than there are
  // records.
  std::vector<std::uint64_t> hits(gauge.mouse.records.size() + 1, 0);
  std::string nonzero;
  std::uint64_t nonzero_count = 0;
  std::string fault;
  // Declared outside the loop because on_click and the catch blocks put it in their messages; 0
  // means before the first action.
  int action = 0;

  // The extent a press may land in: the gauge, or the boxes' hull when it has no size, and a
  // margin of 4 pixels around it.
  std::int64_t x0 = 0, y0 = 0, x1 = gauge.width, y1 = gauge.height;
  for (const MOUSERECT* r : areas) {
    // Starting from the gauge's own extent, the boxes can only widen it. A gauge 100 wide with a
    // box at x 90 that is 30 wide gives x1 = 120, so a stray press falls between -4 and 123.
    x0 = std::min<std::int64_t>(x0, r->relative_box.x);
    y0 = std::min<std::int64_t>(y0, r->relative_box.y);
    x1 = std::max<std::int64_t>(x1, std::int64_t{r->relative_box.x} + r->relative_box.width);
    y1 = std::max<std::int64_t>(y1, std::int64_t{r->relative_box.y} + r->relative_box.height);
  }
  try {
    under_test->connect();
    Placement& p = under_test->placement;
    p.on_click = [&](std::size_t rect, std::uint32_t flags, std::int32_t result) {
      ++calls;
      if ((flags & MOUSE_DOWN_REPEAT) != 0) ++repeats;
      ++hits[rect];
      // Every nonzero result raises the count, but only the first three are spelled out: ten of
      // them give a count of 10 and three texts.
      if (result != 0 && ++nonzero_count <= 3) {
        nonzero += nonzero.empty() ? "" : "; ";
        nonzero += std::string("mouse rectangle ") + std::to_string(rect) + " returned " +
                   std::to_string(result) + " (action " + std::to_string(action) + ")";
      }
    };
    begin_life(p);
    run_frame(p);
    ++frames;
    std::vector<std::uint32_t> events_seen;
    for (action = 1; action <= options.click_actions; ++action) {
      // A fresh script drops the results still queued from the action before.
      session.results = EventScript{};
      session.results.default_result = random_click_result(rng);
      // One action in four picks an event the module has already sent and queues one to three
      // results for its id. While none has been sent, the test stops before it draws from rng.
      if (!session.events.sent.empty() && rng() % 4 == 0) {
        const std::uint32_t id = session.events.sent[rng() % session.events.sent.size()].id;
        for (int q = between(rng, 1, 4); q > 0; --q)
          session.results.queued[id].push_back(random_click_result(rng));
      }
      PIXPOINT point;
      // Seven presses in ten aim inside a known area; the others land anywhere in the extent, so
      // gaps and the edges outside the gauge are tried too.
      if (rng() % 10 < 7) {
        const PIXRECT& box = areas[rng() % areas.size()]->relative_box;
        point = {between(rng, box.x, std::int64_t{box.x} + box.width),
                 between(rng, box.y, std::int64_t{box.y} + box.height)};
      } else {
        point = {between(rng, x0 - 4, x1 + 4), between(rng, y0 - 4, y1 + 4)};
      }
      if (press(p, point)) ++presses;
      // Zero to four frames pass with the button held.
      for (int held = between(rng, 0, 5); held > 0; --held) {
        run_frame(p);
        ++frames;
      }
      // In three actions of ten the button is not released, so the next press comes while the last
      // is still held. The release after the loop covers the final action.
      if (rng() % 10 < 7) release(p);
      if (rng() % 8 == 0) {
        run_frame(p);
        ++frames;
      }
      // Keeps the log bounded over thousands of actions. After a clear, no results are queued by
      // id until the module sends an event again.
      if (session.events.sent.size() > 4096) session.events.sent.clear();
    }
    release(p);
    end_life(p);
    under_test->disconnect();
  } catch (const HostError& e) {
    fault = std::string(e.what()) + ", at action " + std::to_string(action);
  } catch (const std::exception& e) {
    fault =
        "threw an exception (" + std::string(e.what()) + "), at action " + std::to_string(action);
  }
  // A fault in action 7 leaves 6 finished, and a full loop leaves `action` one past the last, so
  // subtracting 1 suits both. A fault before the loop would give -1, which max turns into 0.
  report.figure("clicks.actions", static_cast<std::uint64_t>(std::max(0, action - 1)));
  report.figure("clicks.calls", calls);
  std::size_t hit_areas = 0;
  for (std::uint64_t h : hits) hit_areas += h > 0 ? 1 : 0;
  if (!fault.empty()) {
    report.add(checks::clicks_no_fault, Verdict::fail,
               fault + " (replay with --seed " + std::to_string(options.seed) + ")");
  } else {
    report.add(checks::clicks_no_fault, Verdict::pass,
               std::to_string(options.click_actions) + " actions, " + std::to_string(presses) +
                   " presses on areas, " + std::to_string(repeats) + " repeat calls, " +
                   std::to_string(frames) + " frames; " + std::to_string(hit_areas) + " of " +
                   std::to_string(areas.size()) + " areas called");
  }
  // Nonzero results seen before a fault still fail the check. If there were none, a fault makes it
  // a skip, because the calls that were never made prove nothing.
  if (nonzero_count > 0) {
    report.add(checks::clicks_return_zero, Verdict::fail,
               std::to_string(nonzero_count) + " calls returned another value: " + nonzero +
                   " (replay with --seed " + std::to_string(options.seed) + ")");
  } else {
    report.add(checks::clicks_return_zero, fault.empty() ? Verdict::pass : Verdict::skip,
               fault.empty() ? std::to_string(calls) + " calls returned 0"
                             : "stopped by the fault after " + std::to_string(calls) + " calls");
  }
}

}  // namespace host
