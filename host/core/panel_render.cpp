/*
 * Takes a PanelRun from opening to close for a single still picture, resolving the clicks to gauge
 * pixels before it runs any frame.
 */
#include "host/core/panel_render.h"

#include <optional>
#include <utility>

#include "host/core/error.h"

namespace host {

Image render_panel(const Loader& platform, const PanelSource& source, const PanelWindow& window,
                   int frames, const std::vector<PanelPoint>& clicks) {
  PanelRun run(platform, source, window);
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
  // A copy, since draw() returns the run's own canvas. close() is called here rather than left to
  // the destructor, which would keep its faults quiet.
  Image picture = run.draw();
  run.close();
  return picture;
}

}  // namespace host
