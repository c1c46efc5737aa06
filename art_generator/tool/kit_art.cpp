/*
 * Gathers the unlit hardware of every gauge and paints a panel window's background with it.
 * panel_background paints the shaded panel first, then finds, stretches and overlays one piece for
 * each gauge in the window's order, so a later gauge covers an earlier one where they overlap.
 */
#include "kit_art.h"

#include <algorithm>
#include <stdexcept>

#include "shading.h"

namespace art {
namespace {

// A glareshield across the top, dark against the light that falls on it, over a panel of the
// usual cockpit grey.
constexpr Rgb PANEL{58, 61, 66};
constexpr Rgb GLARESHIELD{38, 40, 44};
constexpr Rgb GLARESHIELD_LIP{98, 101, 107};
constexpr Rgb GLARESHIELD_SHADOW{22, 23, 26};
constexpr int GLARESHIELD_SHARE = 16;  // per cent of the panel's height

void paint_panel(Canvas& c) {
  const int glareshield = c.height() * GLARESHIELD_SHARE / 100;
  for (int y = 0; y < c.height(); ++y) {
    const bool shield = y < glareshield;
    const Rgb base = shield ? GLARESHIELD : PANEL;
    // Brightness falls from 1040 per mille in the top row towards 960 at the bottom: in a panel
    // 480 rows high, row 240 gets 1000 and keeps its base colour.
    c.fill({0, y, c.width() - 1, y}, scaled(base, 1040 - 80 * y / c.height()));
  }
  // Lip and shadow need two rows inside the canvas, because fill throws for a row beyond it.
  if (glareshield + 1 < c.height()) {
    c.fill({0, glareshield, c.width() - 1, glareshield}, GLARESHIELD_LIP);
    c.fill({0, glareshield + 1, c.width() - 1, glareshield + 1}, GLARESHIELD_SHADOW);
  }
}

// Matches on the module name. The result refers into pieces, so that vector has to stay unchanged
// while it is used.
const KitPiece& piece_for(const std::vector<KitPiece>& pieces, const host::PanelGauge& gauge,
                          const std::string& panel_name) {
  const auto found = std::find_if(pieces.begin(), pieces.end(),
                                  [&](const KitPiece& p) { return p.module == gauge.module; });
  if (found == pieces.end()) {
    throw std::runtime_error(panel_name + ":" + std::to_string(gauge.line) + ": the kit has no " +
                             gauge.module + " to paint");
  }
  return *found;
}

}  // namespace

std::vector<KitPiece> kit_pieces() {
  std::vector<KitPiece> pieces;
  for (const GaugeArt& g : gauge_art()) {
    for (KitPiece& piece : g.kit()) pieces.push_back(std::move(piece));
  }
  return pieces;
}

Canvas panel_background(const host::PanelWindow& window, const std::vector<KitPiece>& pieces,
                        const std::string& panel_name) {
  if (!window.width || !window.height) throw std::runtime_error(host::no_size(panel_name, window));
  Canvas c(*window.width, *window.height);
  paint_panel(c);
  for (const host::PanelGauge& gauge : window.gauges) {
    const Canvas& unlit = piece_for(pieces, gauge, panel_name).unlit;
    const host::Size size = host::placed_size(gauge, unlit.width(), unlit.height());
    c.overlay(unlit.scaled_to(size.width, size.height), gauge.x, gauge.y);
  }
  return c;
}

}  // namespace art
