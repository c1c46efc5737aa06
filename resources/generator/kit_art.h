// The background kit: each gauge's hardware as it looks unlit, which a panel's own bitmap has to
// show (an unlit fire handle or lamp draws nothing), and a panel's background with that hardware
// painted in where the panel places its gauges.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "host/panel/panel_file.h"

namespace art {

// At the gauge's own size; black where there is nothing to paint, either because the gauge's own
// bitmaps cover it or because the panel shows there.
struct KitPiece {
  std::string_view module;
  Canvas unlit;
};

std::vector<KitPiece> kit_pieces();

// The window's size_mm, painted as a panel, with each placement's piece stretched to the size
// the placement draws at. Throws std::runtime_error "PANEL:LINE: ..." for a window with no size
// or a gauge the kit has no piece for.
Canvas panel_background(const host::PanelWindow& window, const std::vector<KitPiece>& pieces,
                        const std::string& panel_name);

}  // namespace art
