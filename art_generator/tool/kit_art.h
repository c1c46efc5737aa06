// The background kit: each gauge's hardware as it looks unlit, which a panel's own bitmap has to
// show (an unlit fire handle or lamp draws nothing), and a panel's background with that hardware
// painted in where the panel places its gauges.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "gauge_art.h"
#include "host/panel/panel_file.h"

namespace art {

// Every gauge's pieces, in the order of the registry of shipped modules.
std::vector<KitPiece> kit_pieces();

// The window's size_mm, painted as a panel, with each placement's piece stretched to the size
// the placement draws at. Throws std::runtime_error "PANEL:LINE: ..." for a window with no size
// or a gauge the kit has no piece for.
Canvas panel_background(const host::PanelWindow& window, const std::vector<KitPiece>& pieces,
                        const std::string& panel_name);

}  // namespace art
