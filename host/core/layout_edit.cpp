/*
 * Edits the gauge placements of a running panel's window, with undo. Each edit passes through
 * step, which keeps the layout from before it, and then changes the run directly, so the run holds
 * the current state. The ids run parallel to the window's gauges and must change with them; they
 * let undo recognise a placement after its index has shifted. The edited layout becomes panel text
 * again only when written is called.
 */
#include "host/core/layout_edit.h"

#include <algorithm>
#include <cmath>

#include "host/core/error.h"

namespace host {
namespace {

// Steps kept for undo: far more than a hand undoes, few enough that a window of the most gauges
// a window holds keeps its steps within a few megabytes.
constexpr std::size_t MOST_STEPS = 200;

int side_length(long long v) {
  return static_cast<int>(std::clamp<long long>(v, 1, MAX_PANEL_SIDE));
}

// For example, scaled(300, 100, 200) is 150: the height for a width of 300 on a gauge of 200 x
// 100.
int scaled(int v, int to, int from) {
  return side_length(std::llround(static_cast<double>(v) * to / from));
}

// Only what an edit can change on a placement is compared; additions and removals show in the ids.
bool same_spot(const PanelGauge& a, const PanelGauge& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

LayoutEdit::LayoutEdit(PanelRun& run, std::string text, std::string name)
    : run_(run), text_(std::move(text)), name_(std::move(name)) {
  for (std::size_t i = 0; i < run_.placements().size(); ++i) ids_.push_back(next_id_++);
}

LayoutEdit::Layout LayoutEdit::now() const {
  Layout layout;
  for (std::size_t i = 0; i < ids_.size(); ++i)
    layout.emplace_back(ids_[i], run_.window().gauges[i]);
  return layout;
}

// Indices start at 0 but the message counts from 1: index 2 on a window of two reads "no placement
// 3".
std::size_t LayoutEdit::checked(std::size_t i) const {
  if (i >= ids_.size()) {
    throw HostError("no placement " + std::to_string(i + 1) + " on [" + run_.window().section +
                    "]; it holds " + std::to_string(ids_.size()));
  }
  return i;
}

// Runs an edit as one undo step. With `continuing` the edit joins the step before it, so the many
// small moves of a drag are undone together; with no step to join, it opens one.
template <typename Edit>
void LayoutEdit::step(bool continuing, Edit edit) {
  const bool opened = !continuing || steps_.empty();
  if (opened) steps_.push_back(now());
  const auto settle = [&] {
    const Layout& before = steps_.back();
    const Layout after = now();
    const bool same = std::equal(before.begin(), before.end(), after.begin(), after.end(),
                                 [](const auto& a, const auto& b) {
                                   return a.first == b.first && same_spot(a.second, b.second);
                                 });
    // An edit that changed nothing leaves no step, or undo would seem to do nothing.
    if (opened && same) steps_.pop_back();
    if (steps_.size() > MOST_STEPS) steps_.erase(steps_.begin());
  };
  try {
    edit();
  } catch (...) {
    // An edit that throws may have changed part of the layout. Settling here keeps the step in
    // that case, so undo can still take the change back.
    settle();
    throw;
  }
  settle();
}

void LayoutEdit::keep_on_window(std::size_t i, int x, int y, std::optional<int> width,
                                std::optional<int> height) {
  PanelGauge sized;
  sized.width = width;
  sized.height = height;
  const Size own = run_.own_size(i);
  // The size as drawn is needed for the limits, since width or height may be absent and then
  // depend on the gauge's own size.
  const Size size = placed_size(sized, own.width, own.height);
  const auto within = [](long long v, int drawn, int window) {
    // At least one pixel stays on the window: a gauge drawn 50 wide on a window of 200 may have x
    // from -49 to 199.
    return static_cast<int>(std::clamp<long long>(std::clamp<long long>(v, 1LL - drawn, window - 1),
                                                  -MAX_PANEL_SIDE, MAX_PANEL_SIDE));
  };
  run_.set_place(i, within(x, size.width, run_.width()), within(y, size.height, run_.height()),
                 width, height);
}

void LayoutEdit::move(std::size_t i, int x, int y, bool continuing) {
  checked(i);
  step(continuing, [&] {
    const PanelGauge& g = run_.window().gauges[i];
    // The width and height go on as they stand, so a placement without a written size still has
    // none after a move.
    keep_on_window(i, x, y, g.width, g.height);
  });
}

void LayoutEdit::resize(std::size_t i, int width, int height, Aspect aspect, bool continuing) {
  checked(i);
  const Size own = run_.own_size(i);
  int w = side_length(width);
  int h = side_length(height);
  if (aspect == Aspect::from_width) h = scaled(w, own.height, own.width);
  if (aspect == Aspect::from_height) w = scaled(h, own.width, own.height);
  step(continuing, [&] {
    const PanelGauge& g = run_.window().gauges[i];
    // The position is limited anew because a smaller gauge may no longer reach the window: at x =
    // -80, shrinking from 100 to 50 wide moves it to -49.
    keep_on_window(i, g.x, g.y, w, h);
  });
}

void LayoutEdit::own_size(std::size_t i) {
  checked(i);
  step(false, [&] {
    const PanelGauge& g = run_.window().gauges[i];
    keep_on_window(i, g.x, g.y, std::nullopt, std::nullopt);
  });
}

std::size_t LayoutEdit::add(const std::string& module, const std::string& gauge, int x, int y) {
  // Tested before step, so a refused gauge leaves the undo steps alone.
  if (ids_.size() >= MAX_WINDOW_GAUGES) {
    throw HostError("[" + run_.window().section + "] holds " + std::to_string(ids_.size()) +
                    " gauges, the most a window holds");
  }
  PanelGauge line;
  line.module = module;
  line.gauge = gauge;
  const std::size_t i = ids_.size();
  step(false, [&] {
    run_.insert(i, line);
    // The id follows the insertion: if insert throws, now() still has no id without a gauge behind
    // it.
    ids_.push_back(next_id_++);
    keep_on_window(i, x, y, std::nullopt, std::nullopt);
  });
  return i;
}

void LayoutEdit::remove(std::size_t i) {
  checked(i);
  step(false, [&] {
    // The id goes first, so if the removal throws, now() does not index past the gauges.
    ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(i));
    run_.remove(i);
  });
}

bool LayoutEdit::undo() {
  if (steps_.empty()) return false;
  const Layout before = std::move(steps_.back());
  steps_.pop_back();
  const auto in = [](const Layout& layout, unsigned id) {
    return std::any_of(layout.begin(), layout.end(), [&](const auto& p) { return p.first == id; });
  };
  // The edits keep the order of the placements they leave: what was added goes, what was
  // removed comes back at its place, and then every one is put where it was.
  for (std::size_t i = ids_.size(); i-- > 0;) {
    // Going from the last to the first, an erasure does not shift the placements still to be
    // looked at.
    if (in(before, ids_[i])) continue;
    ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(i));
    run_.remove(i);
  }
  for (std::size_t i = 0; i < before.size(); ++i) {
    const auto& [id, line] = before[i];
    // All before i already match, so a different id here means this placement was removed. With 1,
    // 2, 3 before and 1, 3 now, index 1 holds 3 and 2 is put back there. It regains its old id, so
    // that earlier steps still know it.
    if (i >= ids_.size() || ids_[i] != id) {
      run_.insert(i, line);
      ids_.insert(ids_.begin() + static_cast<std::ptrdiff_t>(i), id);
    }
    // The old place is set directly and not through keep_on_window, which could shift a placement
    // the file itself put outside the window.
    run_.set_place(i, line.x, line.y, line.width, line.height);
  }
  return true;
}

// Starts from the text given at construction and leaves it unchanged, so repeated calls do not
// build on each other.
LaidOutPanel LayoutEdit::written() const {
  return write_layout(text_, name_, run_.window().section, run_.window().gauges);
}

}  // namespace host
