// The cockpit preview: every gauge of a panel window on one canvas.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/core/host_session.h"
#include "host/core/image.h"
#include "host/core/module.h"
#include "host/core/panel_file.h"
#include "host/core/placement.h"

namespace host {

// A left click at a point of the panel, in panel units.
struct PanelPoint {
  int x = 0;
  int y = 0;
};

// Loads each module once per path (found beside the panel, else in the first of `gauge_folders`
// that holds it), gives every placement its own
// life, runs `frames` frames of each, and draws each gauge scaled nearest-neighbour to its w x h
// (height from the gauge's aspect when only w is given) over the window's background.
// With clicks: after the frames each click, in order, presses and releases the gauge placed last
// among those whose box holds the point, at the gauge pixel drawn there; then one more frame
// shows what they did. A click on no gauge is an error.
Image render_panel(const Loader& platform, const std::string& panel_path, const PanelWindow& window,
                   int frames, const std::vector<PanelPoint>& clicks = {},
                   const std::vector<std::string>& gauge_folders = {});

// The modules of a panel, by path!gauge.
using PanelModules = std::map<std::string, std::unique_ptr<LoadedGauge>>;

// Loads and connects each module once per path (as render_panel finds it) and gauge, and makes
// one placement per gauge of the window, in order. Throws HostError "PANEL:LINE: ..." for a
// gauge that cannot be loaded or drawn; what was connected before stays in `modules`.
void load_gauges(const Loader& platform, const std::string& panel_path, const PanelWindow& window,
                 PanelModules& modules, std::vector<Placement>& placements,
                 const std::vector<std::string>& gauge_folders = {});

// Throws HostError "PANEL:LINE: ..." for the first placement that lies wholly outside a window
// of width x height: it would never be seen nor clicked.
void require_on_window(const std::string& panel_path, const PanelWindow& window,
                       const std::vector<Placement>& placements, int width, int height);

// The placement drawn on top at a panel point (its index in the window's gauges), and the gauge
// pixel under it; or none.
std::optional<std::pair<std::size_t, PIXPOINT>> gauge_at(const PanelWindow& window,
                                                         const std::vector<Placement>& placements,
                                                         PanelPoint at);

// The size a placement draws at.
struct Size {
  int width = 0;
  int height = 0;
};
Size placed_size(const PanelGauge& placement, int gauge_width, int gauge_height);

}  // namespace host
