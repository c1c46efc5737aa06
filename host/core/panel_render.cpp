#include "host/core/panel_render.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "host/core/compositor.h"
#include "host/core/dib.h"
#include "host/core/error.h"
#include "host/core/files.h"
#include "host/core/placement.h"
#include "host/core/utf8_path.h"

namespace host {

Size placed_size(const PanelGauge& placement, int gauge_width, int gauge_height) {
  if (!placement.width) return {gauge_width, gauge_height};
  const int w = *placement.width;
  if (placement.height) return {w, *placement.height};
  const double h = std::round(static_cast<double>(w) * gauge_height / gauge_width);
  return {w, std::max(1, static_cast<int>(std::min<double>(h, MAX_PANEL_SIDE)))};
}

std::optional<std::pair<std::size_t, PIXPOINT>> gauge_at(const PanelWindow& window,
                                                         const std::vector<Placement>& placements,
                                                         PanelPoint at) {
  for (std::size_t i = placements.size(); i-- > 0;) {
    const PanelGauge& g = window.gauges[i];
    const LoadedGauge& gauge = *placements[i].gauge;
    const Size size = placed_size(g, gauge.width, gauge.height);
    const long long dx = at.x - g.x;
    const long long dy = at.y - g.y;
    if (dx < 0 || dy < 0 || dx >= size.width || dy >= size.height) continue;
    // As draw_scaled picks the pixel it draws there.
    return std::pair{i, PIXPOINT{static_cast<std::int32_t>(dx * gauge.width / size.width),
                                 static_cast<std::int32_t>(dy * gauge.height / size.height)}};
  }
  return std::nullopt;
}

namespace {

// The panel's folder first, then the --gauges folders in order; where none holds the module, the
// path beside the panel, for the loader to report as missing.
std::string module_path(const std::string& panel_folder, const std::vector<std::string>& folders,
                        std::string module) {
  if (!module.ends_with(".gau")) module += ".gau";
  const std::string beside = relative_to(panel_folder, module);
  std::error_code ignored;
  if (std::filesystem::exists(utf8_path(beside), ignored)) return beside;
  for (const std::string& folder : folders) {
    const std::string path = relative_to(folder.empty() ? "." : folder, module);
    if (std::filesystem::exists(utf8_path(path), ignored)) return path;
  }
  return beside;
}

}  // namespace

void load_gauges(const Loader& platform, const std::string& panel_path, const PanelWindow& window,
                 PanelModules& modules, std::vector<Placement>& placements,
                 const std::vector<std::string>& gauge_folders) {
  const std::string folder = folder_of(panel_path);
  for (const PanelGauge& pg : window.gauges) {
    const std::string path = module_path(folder, gauge_folders, pg.module);
    std::unique_ptr<LoadedGauge>& loaded = modules[path + "!" + pg.gauge];
    if (!loaded) {
      try {
        loaded = std::make_unique<LoadedGauge>(open_gauge(platform, path, pg.gauge));
        require_drawable(*loaded);
        connect(*loaded, platform.shield);
      } catch (const HostError& e) {
        throw HostError(panel_path + ":" + std::to_string(pg.line) + ": " + e.what());
      }
    }
    placements.push_back(make_placement(*loaded, platform.shield));
  }
}

void require_on_window(const std::string& panel_path, const PanelWindow& window,
                       const std::vector<Placement>& placements, int width, int height) {
  for (std::size_t i = 0; i < placements.size(); ++i) {
    const PanelGauge& g = window.gauges[i];
    const Size size = placed_size(g, placements[i].gauge->width, placements[i].gauge->height);
    if (g.x < width && g.y < height && g.x + size.width > 0 && g.y + size.height > 0) continue;
    throw HostError(panel_path + ":" + std::to_string(g.line) + ": " + g.module + "!" + g.gauge +
                    " at (" + std::to_string(g.x) + ", " + std::to_string(g.y) + "), " +
                    std::to_string(size.width) + " x " + std::to_string(size.height) +
                    ", lies wholly outside [" + window.section + "] (" + std::to_string(width) +
                    " x " + std::to_string(height) + "); move it onto the window");
  }
}

Image render_panel(const Loader& platform, const std::string& panel_path, const PanelWindow& window,
                   int frames, const std::vector<PanelPoint>& clicks,
                   const std::vector<std::string>& gauge_folders) {
  const std::string folder = folder_of(panel_path);
  Image background;
  if (!window.background.empty()) {
    const std::string file = relative_to(folder, window.background);
    DibResult bmp = decode_bmp_file(read_file(file, MAX_BITMAP_FILE_BYTES, "a panel background"));
    if (!bmp.ok()) throw HostError(file + ": the panel background cannot be decoded: " + bmp.error);
    background = std::move(bmp.image);
  }
  const int width = window.width.value_or(background.width);
  const int height = window.height.value_or(background.height);
  if (width == 0 || height == 0) {
    throw HostError(no_size(panel_path, window));
  }
  Image canvas;
  try {
    canvas = Image(width, height);
  } catch (const HostError& e) {
    throw HostError(panel_path + ": " + e.what());
  }

  PanelModules modules;
  std::vector<Placement> placements;
  load_gauges(platform, panel_path, window, modules, placements, gauge_folders);

  const auto disconnect_all = [&] {
    for (auto& [key, gauge] : modules) disconnect(*gauge, platform.shield);
  };
  try {
    require_on_window(panel_path, window, placements, width, height);
  } catch (const HostError&) {
    disconnect_all();
    throw;
  }
  // Every click finds its gauge before any life begins, so that a stray one ends nothing midway.
  std::vector<std::pair<std::size_t, PIXPOINT>> hits;
  for (const PanelPoint& click : clicks) {
    const auto hit = gauge_at(window, placements, click);
    if (!hit) {
      disconnect_all();
      throw HostError(panel_path + ": the click at (" + std::to_string(click.x) + ", " +
                      std::to_string(click.y) + ") is on no gauge of [" + window.section + "]");
    }
    hits.push_back(*hit);
  }

  for (Placement& p : placements) begin_life(p);
  for (int i = 0; i < frames; ++i) {
    for (Placement& p : placements) run_frame(p);
  }
  for (const auto& [index, point] : hits) {
    press(placements[index], point);
    release(placements[index]);
  }
  if (!hits.empty()) {
    for (Placement& p : placements) run_frame(p);
  }
  // The background stretched to the canvas (a decoded bitmap: opaque throughout), then every
  // placement's picture scaled to its place.
  std::vector<Image> pictures;
  pictures.reserve(placements.size());
  std::vector<ScaledLayer> layers;
  if (background.width > 0) layers.push_back({&background, 0, 0, width, height, true});
  for (std::size_t i = 0; i < placements.size(); ++i) {
    const Placement& p = placements[i];
    const Size size = placed_size(window.gauges[i], p.gauge->width, p.gauge->height);
    layers.push_back({&pictures.emplace_back(draw(p)), window.gauges[i].x, window.gauges[i].y,
                      size.width, size.height});
  }
  draw_layers(canvas, layers);
  for (Placement& p : placements) end_life(p);
  disconnect_all();
  return canvas;
}

}  // namespace host
