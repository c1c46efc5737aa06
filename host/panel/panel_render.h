// The cockpit preview: every gauge of a panel window on one picture, after some frames and
// clicks.
#pragma once

#include <string>
#include <vector>

#include "host/drawing/image.h"
#include "host/module/module.h"
#include "host/panel/panel_file.h"
#include "host/panel/panel_run.h"

namespace host {

struct RenderedPanel {
  Image picture;
  std::vector<PanelNote> notes;  // the run's, in line order
  std::size_t placeholders = 0;
};

// Opens the window as a PanelRun does, runs `frames` frames of every placement and draws them.
// With clicks: after the frames each click, in order, presses and releases the gauge placed last
// among those whose box holds the point, at the gauge pixel drawn there; then one more frame
// shows what they did. A click on no gauge is an error. With `strict`, the first note is an
// error before any life begins.
RenderedPanel render_panel(const Loader& platform, const PanelSource& source,
                           const PanelWindow& window, int frames,
                           const std::vector<PanelPoint>& clicks = {}, bool strict = false);

// The error --strict makes of a panel's notes: the first, and how many there are.
std::string strict_error(const std::string& panel, const std::vector<PanelNote>& notes);

}  // namespace host
