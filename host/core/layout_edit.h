// A window of a running panel laid out by hand: its placements moved, sized, added and removed
// while their gauges run, each edit undoable, and the panel file written again as laid out.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "host/core/panel_file.h"
#include "host/core/panel_layout.h"
#include "host/core/panel_run.h"

namespace host {

// How a new size keeps the gauge's own aspect: not at all, or from the width or the height given.
enum class Aspect { free, from_width, from_height };

class LayoutEdit {
 public:
  // `run` is the window of the panel file `text`, named `name` in errors, as opened; it outlives
  // this.
  LayoutEdit(PanelRun& run, std::string text, std::string name);

  // Each edit is a step of its own, or with `continuing` a part of the one before (the moves of
  // one drag); an edit that changes nothing is none. A placement stays at least partly on the
  // window, within the numbers a gauge line holds. Throws HostError for no placement `i`.
  void move(std::size_t i, int x, int y, bool continuing = false);
  void resize(std::size_t i, int width, int height, Aspect aspect, bool continuing = false);
  // The gauge's own size: no width or height on its line.
  void own_size(std::size_t i);
  // A placement of the module's gauge drawn over the others at (x, y), its own size; its life
  // begins. Returns its index. Throws HostError for a module that cannot be placed.
  std::size_t add(const std::string& module, const std::string& gauge, int x, int y);
  // Its life ends.
  void remove(std::size_t i);
  // The panel as it was before the last step: a placement removed comes back with a new life, one
  // added goes. Whether there was a step.
  bool undo();
  std::size_t steps() const { return steps_.size(); }

  // The panel file with the window's gauge lines as laid out.
  LaidOutPanel written() const;

 private:
  // Each placement by a number of its own, for undo to know it among the others.
  using Layout = std::vector<std::pair<unsigned, PanelGauge>>;
  Layout now() const;
  // Opens a step (unless continuing one) and keeps it only if the edit changed something.
  template <typename Edit>
  void step(bool continuing, Edit edit);
  // x and y kept where placement `i` shows at least a pixel on the window.
  void keep_on_window(std::size_t i, int x, int y, std::optional<int> width,
                      std::optional<int> height);
  std::size_t checked(std::size_t i) const;

  PanelRun& run_;
  std::string text_;
  std::string name_;
  std::vector<unsigned> ids_;  // of each placement, in draw order
  unsigned next_id_ = 0;
  std::vector<Layout> steps_;  // the layout before each step, oldest first
};

}  // namespace host
