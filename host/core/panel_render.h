// The cockpit preview: every gauge of a panel window on one canvas.
#pragma once

#include <string>

#include "host/core/host_session.h"
#include "host/core/image.h"
#include "host/core/module.h"
#include "host/core/panel_file.h"

namespace host {

// Loads each module once per path (relative to the panel's folder), gives every placement its own
// life, runs `frames` frames of each, and draws each gauge scaled nearest-neighbour to its w x h
// (height from the gauge's aspect when only w is given) over the window's background.
Image render_panel(const Platform& platform, const std::string& panel_path,
                   const PanelWindow& window, int frames);

// The size a placement draws at.
struct Size {
  int width = 0;
  int height = 0;
};
Size placed_size(const PanelGauge& placement, int gauge_width, int gauge_height);

}  // namespace host
