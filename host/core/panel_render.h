// The cockpit preview: every gauge of a panel window on one picture, after some frames and
// clicks.
#pragma once

#include <string>
#include <vector>

#include "host/core/image.h"
#include "host/core/module.h"
#include "host/core/panel_file.h"
#include "host/core/panel_run.h"

namespace host {

// Opens the window as a PanelRun does, runs `frames` frames of every placement and draws them.
// With clicks: after the frames each click, in order, presses and releases the gauge placed last
// among those whose box holds the point, at the gauge pixel drawn there; then one more frame
// shows what they did. A click on no gauge is an error.
Image render_panel(const Loader& platform, const PanelSource& source, const PanelWindow& window,
                   int frames, const std::vector<PanelPoint>& clicks = {});

}  // namespace host
