/*
 * Opens a panel window as a PanelRun, runs its frames, plays the clicks and returns one picture
 * with the notes and the count of placeholders. Clicks are matched to gauges while the window is
 * only opened; the lives begin after that, and the picture is copied out before the run is closed.
 */
#include "host/panel/panel_render.h"

#include <optional>
#include <utility>

#include "host/basics/error.h"

namespace host {

// Needs at least one note, since it quotes the first.
std::string strict_error(const std::string& panel, const std::vector<PanelNote>& notes) {
  const std::size_t n = notes.size();
  return noted(panel, notes.front()) + " (--strict takes every note as an error; " +
         std::to_string(n) + (n == 1 ? " note)" : " notes)");
}

RenderedPanel render_panel(const Loader& platform, const PanelSource& source,
                           const PanelWindow& window, int frames,
                           const std::vector<PanelPoint>& clicks, bool strict) {
  PanelRun run(platform, source, window);
  if (strict && !run.notes().empty()) throw HostError(strict_error(source.path, run.notes()));
  // Every click finds its gauge before any life begins, so that a stray one ends nothing midway.
  std::vector<std::pair<std::size_t, PIXPOINT>> hits;
  for (const PanelPoint& click : clicks) {
    const auto hit = run.at(click);
    if (!hit) {
      throw HostError(source.path + ": the click at (" + std::to_string(click.x) + ", " +
                      std::to_string(click.y) + ") is on no gauge of [" + window.section + "]");
    }
    hits.push_back(*hit);
  }
  run.begin();
  for (int i = 0; i < frames; ++i) run.frame();
  for (const auto& [index, point] : hits) {
    run.press(index, point);
    run.release();
  }
  if (!hits.empty()) run.frame();
  RenderedPanel rendered{run.draw(), run.notes(), 0};
  for (std::size_t i = 0; i < run.placements().size(); ++i) {
    if (run.is_placeholder(i)) ++rendered.placeholders;
  }
  // Closed here and not left to the destructor, which keeps faults quiet: a fault in closing
  // reaches the caller.
  run.close();
  return rendered;
}

}  // namespace host
