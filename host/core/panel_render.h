// The cockpit preview: every gauge of a panel window on one canvas.
#pragma once

#include <string>
#include <vector>

#include "host/core/host_session.h"
#include "host/core/image.h"
#include "host/core/module.h"
#include "host/core/panel_file.h"

namespace host {

// A left click at a point of the panel, in panel units.
struct PanelPoint {
  int x = 0;
  int y = 0;
};

// Loads each module once per path (relative to the panel's folder), gives every placement its own
// life, runs `frames` frames of each, and draws each gauge scaled nearest-neighbour to its w x h
// (height from the gauge's aspect when only w is given) over the window's background.
// With clicks: after the frames each click, in order, presses and releases the gauge placed last
// among those whose box holds the point, at the gauge pixel drawn there; then one more frame
// shows what they did. A click on no gauge is an error.
Image render_panel(const Loader& platform, const std::string& panel_path, const PanelWindow& window,
                   int frames, const std::vector<PanelPoint>& clicks = {});

// The size a placement draws at.
struct Size {
  int width = 0;
  int height = 0;
};
Size placed_size(const PanelGauge& placement, int gauge_width, int gauge_height);

}  // namespace host
