// A window of a running panel laid out by hand: its placements moved, sized, added and removed
// while their gauges run, each edit undoable, and the panel file written again as laid out.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "host/panel/layout_snap.h"
#include "host/panel/panel_file.h"
#include "host/panel/panel_layout.h"
#include "host/panel/panel_run.h"

namespace host {

// How a new size keeps the gauge's own aspect: not at all, or from the width or the height given.
enum class Aspect { free, from_width, from_height };

// What several placements are lined up by: the first chosen's left edge, right edge, ...
enum class Align { left, right, top, bottom, centre_across, centre_down };

// Placements by their index in draw order; several chosen at once, the first the one the others
// follow.
using Chosen = std::vector<std::size_t>;

class LayoutEdit {
 public:
  // `run` is the window of the panel file `text`, named `name` in errors, as opened; it outlives
  // this.
  LayoutEdit(PanelRun& run, std::string text, std::string name);

  // Each edit is a step of its own, or with `continuing` a part of the one before (the moves of
  // one drag); an edit that changes nothing is none. A placement stays at least partly on the
  // window, within the numbers a gauge line holds. Throws HostError for no placement `i`.
  void move(std::size_t i, int x, int y, bool continuing = false);
  // The chosen moved together by (dx, dy) from where they stood when the move began (a drag's
  // moves continuing it), the move shortened so that each keeps a pixel on the window.
  void move_by(const Chosen& chosen, int dx, int dy, bool continuing = false);
  // Each chosen made (dw, dh) larger, freely, from its top left corner.
  void resize_by(const Chosen& chosen, int dw, int dh);
  void remove(const Chosen& chosen);
  // The others onto the first chosen's line.
  void align(const Chosen& chosen, Align by);
  // The chosen (three or more) spaced evenly across, or down: the outermost stay, the gaps
  // between them equal to within a pixel.
  void distribute(const Chosen& chosen, bool across);
  // The others the first chosen's width and height.
  void match_size(const Chosen& chosen);
  // Placements of the lines on top, in order, each moved 10 right and 10 down while it would lie
  // exactly on a placement of the same gauge (a paste where it was copied from); their lives
  // begin. Returns their indexes. Throws HostError for more than a window holds or a module that
  // cannot be placed.
  Chosen paste(const std::vector<PanelGauge>& lines);
  // The window's placements become `lines`, in order, as a section typed anew says them: a
  // placement of the same gauge that the lines keep in its order keeps its life, the others end
  // theirs and new ones begin.
  void take_lines(const std::vector<PanelGauge>& lines, bool continuing = false);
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
  // The last step undone, done again, until a new edit. Whether there was one.
  bool redo();
  std::size_t steps() const { return steps_.size(); }
  std::size_t redos() const { return undone_.size(); }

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
  Chosen checked(const Chosen& chosen) const;
  // The placements put as `layout` has them: those it lacks removed, those it holds put back.
  void restore(const Layout& layout);
  Box box(std::size_t i) const;

  PanelRun& run_;
  std::string text_;
  std::string name_;
  std::vector<unsigned> ids_;  // of each placement, in draw order
  unsigned next_id_ = 0;
  std::vector<Layout> steps_;   // the layout before each step, oldest first
  std::vector<Layout> undone_;  // the layout after each step undone, the last undone last
  bool joinable_ = false;       // the last edit kept a step that a continuing one may join
  Layout moved_from_;           // where the placements of a move_by stood when it began
};

}  // namespace host
