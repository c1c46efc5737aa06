/*
 * Carries out parsed commands by visiting each with the same Runner, whose fields hold what lasts
 * between lines: the picture of the last step, how many events were already compared, and the
 * current line for messages. A failed expectation is only recorded, while stop throws and ends the
 * run. Pixel expectations and saves read the stored picture, which only a step renews, so a change
 * made by set or press can show there only after another step.
 */
#include "host/scenarios/scenario_run.h"

#include <cstdio>
#include <sstream>

#include "host/basics/error.h"
#include "host/drawing/png.h"
#include "host/module/records.h"

namespace host::scenario {
namespace {

// Drops the top byte, so 0xFF00FF00 prints as 00ff00, the form a scenario uses; six digits and the
// terminator fit in the 8 bytes.
std::string colour_text(Pixel p) {
  if (p == NOTHING) return "none";
  char text[8];
  std::snprintf(text, sizeof text, "%06x", p & 0xFFFFFFu);
  return text;
}

struct Runner {
  const std::string& name;
  Placement& placement;
  HostSession& session;
  Outcome outcome;
  std::size_t events_seen = 0;
  Image picture;
  bool drawn = false;
  const Line* line = nullptr;

  // Reads line, so run must set it before each visit.
  [[noreturn]] void stop(const std::string& why) const {
    throw HostError(name + ":" + std::to_string(line->number) + ": " + why);
  }

  void check(bool held, const std::string& found) {
    ++outcome.expectations;
    if (!held) {
      outcome.failures.push_back(name + ":" + std::to_string(line->number) + ": " + line->text +
                                 ": found " + found);
    }
  }

  void need_frame() const {
    if (!drawn) stop("nothing drawn yet; add `step` before this line");
  }

  // Elements count from 1 and the parser refuses 0, so element - 1 cannot wrap. views is read at
  // the chain's index, so the two must keep the same order.
  const ElementView& view(std::size_t element, std::uint32_t kind) const {
    need_frame();
    const std::vector<ELEMENT_HEADER*>& chain = placement.gauge->chain.elements;
    if (element > chain.size()) {
      stop("the gauge has " + std::to_string(chain.size()) + " elements, not " +
           std::to_string(element));
    }
    const ELEMENT_HEADER& e = *chain[element - 1];
    if (e.element_type != kind) {
      stop(describe_element(element, e) + " is no " + element_kind_name(kind));
    }
    return placement.views[element - 1];
  }

  void operator()(const Set& c) {
    for (const TokenValue& tv : c.values) session.variables.set(tv.token, tv.value);
  }
  void operator()(const Step& c) {
    for (int i = 0; i < c.frames; ++i) run_frame(placement);
    // Drawn once after the last frame, so step 100 makes one picture, not a hundred.
    picture = draw(placement);
    drawn = true;
  }
  void operator()(const Press& c) { press(placement, c.at); }
  void operator()(const Release&) { release(placement); }
  void operator()(const Click& c) {
    press(placement, c.at);
    release(placement);
  }
  void operator()(const Result& c) {
    if (c.event) {
      session.results.standing[*c.event] = c.result;
    } else {
      // Also drops the standing answers of single events, so only later result lines can differ
      // from the new default; queued answers stay.
      session.results.default_result = c.result;
      session.results.standing.clear();
    }
  }
  void operator()(const Respond& c) { session.reactions[c.event] = c.reactions; }
  void operator()(const Queue& c) {
    for (std::int32_t r : c.results) session.results.queued[c.event].push_back(r);
  }
  void operator()(const ExpectEvents& c) {
    const std::vector<SentEvent>& sent = session.events.sent;
    const std::vector<SentEvent> since(sent.begin() + static_cast<std::ptrdiff_t>(events_seen),
                                       sent.end());
    // Moved on even when the check fails, so the next such line sees only later events: with 3
    // already seen and 5 sent, it compares the last 2, in order.
    events_seen = sent.size();
    check(since == c.events, events_text(since));
  }
  void operator()(const ExpectFrame& c) {
    const ElementView& v = view(c.element, ELEMENT_TYPE_ICON);
    // What shows: the frame the value named, if that frame has a bitmap.
    // Frames as numbers, -1 for nothing.
    const long long shown = v.sprite != nullptr && v.frame ? *v.frame : -1;
    // A wanted frame is an unsigned 32-bit number, so as a long long it can't be mistaken for -1.
    const long long wanted = c.frame ? *c.frame : -1;
    std::string found = shown < 0 ? "nothing" : "frame " + std::to_string(shown);
    if (v.frame && v.sprite == nullptr) {
      found.append(" (frame ").append(std::to_string(*v.frame)).append(" has no bitmap)");
    }
    check(shown == wanted, found);
  }
  void operator()(const ExpectOffset& c) {
    const ElementView& v = view(c.element, ELEMENT_TYPE_SLIDER);
    if (!c.offset) {
      check(v.sprite == nullptr, v.sprite == nullptr ? "nothing" : "an offset");
      return;
    }
    const bool drawn_at = v.dx && v.dy;
    const std::string found = drawn_at ? std::to_string(*v.dx) + " " + std::to_string(*v.dy)
                                       : "no offset (draws nothing)";
    // The && stops before the dereferences when either offset is missing.
    check(drawn_at && *v.dx == c.offset->x && *v.dy == c.offset->y, found);
  }
  void operator()(const ExpectPixel& c) {
    need_frame();
    if (!picture.contains(c.at.x, c.at.y)) {
      std::ostringstream why;
      why << "(" << c.at.x << ", " << c.at.y << ") is outside the " << picture.width << " x "
          << picture.height << " gauge";
      stop(why.str());
    }
    const Pixel p = picture.at(c.at.x, c.at.y);
    check(p == c.colour, colour_text(p));
  }
  void operator()(const ExpectCursor& c) {
    // Asks the gauge, not the picture, so this expectation needs no step before it.
    const std::int32_t found = cursor_at(*placement.gauge, c.at);
    check(found == c.cursor, std::string(cursor_name(found)) + " (" + std::to_string(found) + ")");
  }
  void operator()(const Save& c) {
    need_frame();
    try {
      write_png(c.zoom > 1 ? zoomed(picture, c.zoom) : picture, c.path);
    } catch (const HostError& e) {
      stop(e.what());
    }
    // Reached only when the write did not throw; the sizes include the zoom, so 100 x 50 at zoom 3
    // is listed as 300 x 150.
    outcome.saved.push_back({c.path, picture.width * c.zoom, picture.height * c.zoom});
  }
};

}  // namespace

Outcome run(const std::vector<Line>& lines, const std::string& name, Placement& placement,
            HostSession& session) {
  // The values follow the order of Runner's fields. std::visit gets this one object, not a copy,
  // so its state lasts from line to line.
  Runner runner{name, placement, session, {}, 0, {}, false, nullptr};
  begin_life(placement);
  for (const Line& line : lines) {
    runner.line = &line;
    std::visit(runner, line.command);
  }
  end_life(placement);
  return runner.outcome;
}

}  // namespace host::scenario
