/*
 * Edits the places, sizes and membership of one window's gauges in a live PanelRun, with undo and
 * redo. Each placement has an id in ids_, kept index for index beside the run's gauges, so that it
 * can be followed when indices shift. An edit checks its arguments and then changes the run inside
 * step(), which saves the layout beforehand and drops the saved copy if nothing changed. Most
 * edits place through keep_on_window(), while undo() and redo() swap whole layouts through
 * restore(). The original text is left alone until written() merges the current gauges into it.
 */
#include "host/panel/layout_edit.h"

#include <algorithm>
#include <cmath>

#include "host/basics/error.h"

namespace host {
namespace {

// Steps kept for undo: far more than a hand undoes, few enough that a window of the most gauges
// a window holds keeps its steps within a few megabytes.
constexpr std::size_t MOST_STEPS = 200;

// Takes a long long so that a caller's sum can pass the range of int and still be clamped.
int side_length(long long v) {
  return static_cast<int>(std::clamp<long long>(v, 1, MAX_PANEL_SIDE));
}

// Multiplied as a double, since two sides may overflow an int. scaled(150, 100, 200) is 75.
int scaled(int v, int to, int from) {
  return side_length(std::llround(static_cast<double>(v) * to / from));
}

// Compares the written sizes, so a side left unset differs from the same side written out.
bool same_spot(const PanelGauge& a, const PanelGauge& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool same_gauge(const PanelGauge& a, const PanelGauge& b) {
  return a.module == b.module && a.gauge == b.gauge && a.parameters == b.parameters;
}

// Where a box's centre is taken, here and in snapping: its start and half its side, rounded down.
int centred(int line, int side) {
  return line - side / 2;
}

// How far a paste moves a placement, right and down, each time it would lie exactly on one of the
// same gauge.
constexpr int PASTE_STEP = 10;

}  // namespace

// One id for each placement the run already has. next_id_ only counts up, so an id is not given
// twice and a saved layout cannot mistake a new placement for a removed one.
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

// The message counts from 1: index 4 of 4 placements is reported as placement 5.
std::size_t LayoutEdit::checked(std::size_t i) const {
  if (i >= ids_.size()) {
    throw HostError("no placement " + std::to_string(i + 1) + " on [" + run_.window().section +
                    "]; it holds " + std::to_string(ids_.size()));
  }
  return i;
}

// Drops repeats but keeps the order of choosing, because align() and match_size() take the first
// as their model. A repeat would otherwise be removed or resized twice.
Chosen LayoutEdit::checked(const Chosen& chosen) const {
  Chosen unique;
  for (const std::size_t i : chosen) {
    checked(i);
    if (std::find(unique.begin(), unique.end(), i) == unique.end()) unique.push_back(i);
  }
  return unique;
}

// The place is the written one, but the size is the run's, so there is one even where the line
// writes none.
Box LayoutEdit::box(std::size_t i) const {
  const PanelGauge& g = run_.window().gauges[i];
  const Size size = run_.placed(i);
  return {g.x, g.y, size.width, size.height};
}

template <typename Edit>
void LayoutEdit::step(bool continuing, Edit edit) {
  // A continuing edit, such as the next move of a drag, adds to the last step if that one can
  // still be joined, so one undo takes back the whole drag. Otherwise it opens a step of its own.
  const bool opened = !continuing || !joinable_ || steps_.empty();
  if (opened) steps_.push_back(now());
  const auto settle = [&] {
    const Layout& before = steps_.back();
    const Layout after = now();
    // Ids are compared along with places, so an added or removed placement counts as a change.
    const bool same = std::equal(before.begin(), before.end(), after.begin(), after.end(),
                                 [](const auto& a, const auto& b) {
                                   return a.first == b.first && same_spot(a.second, b.second);
                                 });
    // An edit that changed nothing leaves no step, and joinable_ goes false so that the next
    // continuing call cannot join the older, unrelated step now on top.
    if (opened && same) {
      steps_.pop_back();
      joinable_ = false;
    }
    if (!same) {
      // A real change makes the undone layouts unreachable. An edit without effect leaves redo as
      // it was.
      undone_.clear();
      joinable_ = true;
    }
    if (steps_.size() > MOST_STEPS) steps_.erase(steps_.begin());
  };
  try {
    edit();
  } catch (...) {
    // What the edit did before it threw stays in the run, so it is settled like any other change
    // and can be undone.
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
  // The size the placement is about to have, not its present one, since the limits below depend on
  // it.
  const Size size = placed_size(sized, own.width, own.height);
  const auto within = [](long long v, int drawn, int window) {
    // At least one pixel stays on the window: a gauge drawn 100 wide on a window 640 wide may have
    // x from -99 to 639. The outer clamp then holds the result within the panel's limits.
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
    keep_on_window(i, x, y, g.width, g.height);
  });
}

void LayoutEdit::resize(std::size_t i, int width, int height, Aspect aspect, bool continuing) {
  checked(i);
  const Size own = run_.own_size(i);
  int w = side_length(width);
  int h = side_length(height);
  // The side not named by the aspect follows from the clamped one: a gauge of 200 by 100 asked for
  // width 150 becomes 150 by 75. The result is clamped again, so at the extremes the proportion
  // can give way.
  if (aspect == Aspect::from_width) h = scaled(w, own.height, own.width);
  if (aspect == Aspect::from_height) w = scaled(h, own.width, own.height);
  step(continuing, [&] {
    const PanelGauge& g = run_.window().gauges[i];
    keep_on_window(i, g.x, g.y, w, h);
  });
}

void LayoutEdit::own_size(std::size_t i) {
  checked(i);
  step(false, [&] {
    const PanelGauge& g = run_.window().gauges[i];
    // With both sides unset the line writes no size. The place is clamped anew because the drawn
    // size may have changed.
    keep_on_window(i, g.x, g.y, std::nullopt, std::nullopt);
  });
}

std::size_t LayoutEdit::add(const std::string& module, const std::string& gauge, int x, int y) {
  if (ids_.size() >= MAX_WINDOW_GAUGES) {
    throw HostError("[" + run_.window().section + "] holds " + std::to_string(ids_.size()) +
                    " gauges, the most a window holds");
  }
  PanelGauge line;
  line.module = module;
  line.gauge = gauge;
  const std::size_t i = ids_.size();
  step(false, [&] {
    // Inserted before keep_on_window(), which asks the run for the own size of placement `i`. The
    // id follows the insertion, so a failed insert leaves ids_ matching the run.
    run_.insert(i, line);
    ids_.push_back(next_id_++);
    keep_on_window(i, x, y, std::nullopt, std::nullopt);
  });
  return i;
}

void LayoutEdit::remove(std::size_t i) {
  checked(i);
  step(false, [&] {
    ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(i));
    run_.remove(i);
  });
}

void LayoutEdit::restore(const Layout& layout) {
  const auto in = [](const Layout& l, unsigned id) {
    return std::any_of(l.begin(), l.end(), [&](const auto& p) { return p.first == id; });
  };
  // No edit reorders the placements it leaves, so going back is removal and insertion only: what
  // `layout` lacks is removed, what it has and the run lacks comes back at its index, and then
  // every placement is put back at its place and size.
  for (std::size_t i = ids_.size(); i-- > 0;) {
    if (in(layout, ids_[i])) continue;
    ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(i));
    run_.remove(i);
  }
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const auto& [id, line] = layout[i];
    // What is left is in the same order as `layout`, so a differing id means that this one is
    // missing here. With ids 1, 3 and a layout of 1, 2, 3, index 1 holds 3, and 2 is inserted
    // before it.
    if (i >= ids_.size() || ids_[i] != id) {
      run_.insert(i, line);
      ids_.insert(ids_.begin() + static_cast<std::ptrdiff_t>(i), id);
    }
    // Set directly, without keep_on_window(), so that a layout comes back exactly as it was saved,
    // even a place off the window.
    run_.set_place(i, line.x, line.y, line.width, line.height);
  }
}

bool LayoutEdit::undo() {
  if (steps_.empty()) return false;
  // Ends any drag under way: a continuing edit after this opens its own step.
  joinable_ = false;
  const Layout before = std::move(steps_.back());
  steps_.pop_back();
  // Saved before restore() changes the run, so that redo() has something to go back to.
  undone_.push_back(now());
  restore(before);
  return true;
}

bool LayoutEdit::redo() {
  if (undone_.empty()) return false;
  joinable_ = false;
  const Layout after = std::move(undone_.back());
  undone_.pop_back();
  // Pushed here and not through step(), which would clear the layouts still waiting to be redone.
  steps_.push_back(now());
  restore(after);
  return true;
}

void LayoutEdit::move_by(const Chosen& chosen, int dx, int dy, bool continuing) {
  const Chosen c = checked(chosen);
  // `dx` and `dy` are counted from where the move began, not from the last call, so the starting
  // lines are kept. While continuing, those lines decide what moves, and `chosen` is only checked.
  if (!continuing || moved_from_.empty()) {
    moved_from_.clear();
    for (const std::size_t i : c) moved_from_.emplace_back(ids_[i], run_.window().gauges[i]);
  }
  step(continuing, [&] {
    // The placements by where they stand now, and the move each allows.
    std::vector<std::pair<std::size_t, const PanelGauge*>> moving;
    long long lo_x = -MAX_PANEL_SIDE * 2LL, hi_x = MAX_PANEL_SIDE * 2LL;
    long long lo_y = lo_x, hi_y = hi_x;
    for (const auto& [id, from] : moved_from_) {
      const auto at = std::find(ids_.begin(), ids_.end(), id);
      // A placement removed since the move began is passed over.
      if (at == ids_.end()) continue;
      const auto i = static_cast<std::size_t>(at - ids_.begin());
      const Size size = run_.placed(i);
      // The limits shared by the whole group, so that it stops together and keeps its shape. On a
      // window 640 wide, gauges at x 10 (width 100) and 500 (width 50) allow -109 to 139, so a
      // move of 200 becomes 139.
      lo_x = std::max<long long>(lo_x, 1LL - size.width - from.x);
      hi_x = std::min<long long>(hi_x, run_.width() - 1LL - from.x);
      lo_y = std::max<long long>(lo_y, 1LL - size.height - from.y);
      hi_y = std::min<long long>(hi_y, run_.height() - 1LL - from.y);
      moving.emplace_back(i, &from);
    }
    // Placements that start off opposite edges may share no move. The lower limit is then brought
    // down to the upper, as clamp needs them in order.
    const auto x = static_cast<int>(std::clamp<long long>(dx, std::min(lo_x, hi_x), hi_x));
    const auto y = static_cast<int>(std::clamp<long long>(dy, std::min(lo_y, hi_y), hi_y));
    for (const auto& [i, from] : moving) {
      const PanelGauge& g = run_.window().gauges[i];
      keep_on_window(i, from->x + x, from->y + y, g.width, g.height);
    }
  });
}

void LayoutEdit::resize_by(const Chosen& chosen, int dw, int dh) {
  const Chosen c = checked(chosen);
  step(false, [&] {
    for (const std::size_t i : c) {
      const Box b = box(i);
      // Grows from the drawn size, so a gauge with no written size gets one. Each side stops at 1
      // on its own.
      keep_on_window(i, b.x, b.y, side_length(0LL + b.width + dw),
                     side_length(0LL + b.height + dh));
    }
  });
}

void LayoutEdit::remove(const Chosen& chosen) {
  Chosen c = checked(chosen);
  // Highest index first, so that each removal leaves the remaining indices valid: 1, 4, 2 are
  // removed as 4, 2, 1.
  std::sort(c.rbegin(), c.rend());
  step(false, [&] {
    for (const std::size_t i : c) {
      ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(i));
      run_.remove(i);
    }
  });
}

void LayoutEdit::align(const Chosen& chosen, Align by) {
  const Chosen c = checked(chosen);
  if (c.empty()) return;
  const Box first = box(c.front());
  step(false, [&] {
    for (std::size_t k = 1; k < c.size(); ++k) {
      Box b = box(c[k]);
      switch (by) {
        case Align::left:
          b.x = first.x;
          break;
        case Align::right:
          // Right edges meet: a first box at 100, 50 wide, puts one 20 wide at 130. Centred
          // across, it goes to 125 - 10 = 115.
          b.x = first.x + first.width - b.width;
          break;
        case Align::top:
          b.y = first.y;
          break;
        case Align::bottom:
          b.y = first.y + first.height - b.height;
          break;
        case Align::centre_across:
          b.x = centred(first.x + first.width / 2, b.width);
          break;
        case Align::centre_down:
          b.y = centred(first.y + first.height / 2, b.height);
          break;
      }
      const PanelGauge& g = run_.window().gauges[c[k]];
      // Passes the written size, not the drawn one, so aligning gives no size to a line without
      // one.
      keep_on_window(c[k], b.x, b.y, g.width, g.height);
    }
  });
}

void LayoutEdit::distribute(const Chosen& chosen, bool across) {
  Chosen c = checked(chosen);
  if (c.size() < 3) {
    throw HostError("spacing evenly takes three gauges or more; " + std::to_string(c.size()) +
                    " chosen");
  }
  const auto start = [&](const Box& b) { return across ? b.x : b.y; };
  const auto side = [&](const Box& b) { return across ? b.width : b.height; };
  std::stable_sort(c.begin(), c.end(),
                   [&](std::size_t a, std::size_t b) { return start(box(a)) < start(box(b)); });
  const Box first = box(c.front());
  const Box last = box(c.back());
  long long sides = 0;
  for (const std::size_t i : c) sides += side(box(i));
  // The space left for all gaps together. It is negative when the boxes are wider than their span,
  // and they then overlap evenly.
  const long long room = start(last) + side(last) - start(first) - sides;
  step(false, [&] {
    long long before = 0;  // the sides of those placed before the one placed now
    for (std::size_t k = 1; k + 1 < c.size(); ++k) {
      before += side(box(c[k - 1]));
      // Rounded from the total each time, so that rounding errors do not add up. Widths 10, 20, 30
      // at 0, 15, 70 leave 100 - 60 = 40: the middle one goes to 0 + 10 + 20 = 30, with gaps of 20
      // on both sides. The outer two stay put.
      const long long gap = std::llround(static_cast<double>(room) * static_cast<double>(k) /
                                         static_cast<double>(c.size() - 1));
      const auto at = static_cast<int>(start(first) + before + gap);
      const Box b = box(c[k]);
      const PanelGauge& g = run_.window().gauges[c[k]];
      keep_on_window(c[k], across ? at : b.x, across ? b.y : at, g.width, g.height);
    }
  });
}

void LayoutEdit::match_size(const Chosen& chosen) {
  const Chosen c = checked(chosen);
  if (c.empty()) return;
  const Box first = box(c.front());
  step(false, [&] {
    for (std::size_t k = 1; k < c.size(); ++k) {
      const Box b = box(c[k]);
      // The first one's drawn size is written into the others, even where its own line has none.
      keep_on_window(c[k], b.x, b.y, first.width, first.height);
    }
  });
}

Chosen LayoutEdit::paste(const std::vector<PanelGauge>& lines) {
  // Tested for all lines before the first insertion, so a paste too large changes nothing.
  if (ids_.size() + lines.size() > MAX_WINDOW_GAUGES) {
    throw HostError("[" + run_.window().section + "] holds " + std::to_string(ids_.size()) +
                    " gauges; " + std::to_string(lines.size()) + " more would pass the " +
                    std::to_string(MAX_WINDOW_GAUGES) + " a window holds");
  }
  Chosen pasted;
  step(false, [&] {
    for (PanelGauge line : lines) {
      line.line = 0;
      const auto taken = [&] {
        const std::vector<PanelGauge>& all = run_.window().gauges;
        return std::any_of(all.begin(), all.end(), [&](const PanelGauge& g) {
          return same_gauge(g, line) && g.x == line.x && g.y == line.y;
        });
      };
      // Checked against the lines pasted before it as well: a second copy of a gauge at 50, 40
      // goes to 60, 50 and a third to 70, 60. Each placement can block only one spot on this
      // diagonal, so the limit is enough to find a free one.
      for (std::size_t n = 0; n <= MAX_WINDOW_GAUGES && taken(); ++n) {
        line.x += PASTE_STEP;
        line.y += PASTE_STEP;
      }
      const std::size_t i = ids_.size();
      run_.insert(i, line);
      ids_.push_back(next_id_++);
      keep_on_window(i, line.x, line.y, line.width, line.height);
      pasted.push_back(i);
    }
  });
  return pasted;
}

void LayoutEdit::take_lines(const std::vector<PanelGauge>& lines, bool continuing) {
  if (lines.size() > MAX_WINDOW_GAUGES) {
    throw HostError(std::to_string(lines.size()) + " gauge lines; a window holds at most " +
                    std::to_string(MAX_WINDOW_GAUGES));
  }
  const auto drop = [&](std::size_t i) {
    ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(i));
    run_.remove(i);
  };
  step(continuing, [&] {
    std::size_t at = 0;  // the first placement no line has taken yet
    for (const PanelGauge& line : lines) {
      // Looks only forward from `at`, so placements keep their ids as long as the lines keep their
      // order. The ones skipped over are dropped, which brings the match to index `at`. For A, B,
      // C and lines C, A, B, C stays while A and B are dropped and inserted anew.
      std::size_t found = at;
      while (found < ids_.size() && !same_gauge(run_.window().gauges[found], line)) ++found;
      if (found < ids_.size()) {
        for (std::size_t i = found; i-- > at;) drop(i);
      } else {
        PanelGauge added = line;
        added.line = 0;
        run_.insert(at, added);
        ids_.insert(ids_.begin() + static_cast<std::ptrdiff_t>(at), next_id_++);
      }
      keep_on_window(at, line.x, line.y, line.width, line.height);
      ++at;
    }
    // Whatever no line has taken goes, so an empty list clears the window.
    for (std::size_t i = ids_.size(); i-- > at;) drop(i);
  });
}

LaidOutPanel LayoutEdit::written() const {
  return write_layout(text_, name_, run_.window().section, run_.window().gauges);
}

}  // namespace host
