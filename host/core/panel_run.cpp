#include "host/core/panel_run.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/core/dib.h"
#include "host/core/error.h"
#include "host/core/files.h"
#include "host/core/utf8_path.h"

namespace host {

std::vector<std::uint8_t> read_background_file(const std::string& path) {
  return read_file(path, MAX_BITMAP_FILE_BYTES, "a panel background");
}

namespace {

// The panel's folder first, then the gauge folders in order; where none holds the module, the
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

std::string at_line(const std::string& panel_path, int line) {
  return panel_path + ":" + std::to_string(line) + ": ";
}

}  // namespace

PanelRun::PanelRun(const Loader& platform, const PanelSource& source, PanelWindow window)
    : platform_(platform), window_(std::move(window)) {
  try {
    open(source);
  } catch (...) {
    close_quietly();
    throw;
  }
}

PanelRun::PanelRun(const Loader& platform, const std::string& module_path) : platform_(platform) {
  PanelGauge only;
  only.module = module_path;
  window_.gauges.push_back(std::move(only));
  try {
    place(module_path, window_.gauges.front(), {});
    const LoadedGauge& gauge = *placements_.front().gauge;
    canvas_ = Image(gauge.width, gauge.height);
  } catch (...) {
    close_quietly();
    throw;
  }
}

PanelRun::~PanelRun() {
  close_quietly();
}

void PanelRun::open(const PanelSource& source) {
  const std::string& panel_path = source.path;
  folder_ = folder_of(panel_path);
  gauge_folders_ = source.gauge_folders;
  const std::string& folder = folder_;
  if (!window_.background.empty()) {
    const std::string file = relative_to(folder, window_.background);
    DibResult bmp = decode_bmp_file(source.read_background(file));
    if (!bmp.ok()) throw HostError(file + ": the panel background cannot be decoded: " + bmp.error);
    background_ = std::move(bmp.image);
  }
  const int width = window_.width.value_or(background_.width);
  const int height = window_.height.value_or(background_.height);
  if (width == 0 || height == 0) throw HostError(no_size(panel_path, window_));
  try {
    canvas_ = Image(width, height);
  } catch (const HostError& e) {
    throw HostError(panel_path + ": " + e.what());
  }
  for (const PanelGauge& line : window_.gauges) {
    place(module_path(folder, source.gauge_folders, line.module), line,
          at_line(panel_path, line.line));
  }
  // A placement wholly off the window would never be seen nor clicked.
  for (std::size_t i = 0; i < placements_.size(); ++i) {
    const PanelGauge& g = window_.gauges[i];
    const Size size = placed(i);
    if (g.x < width && g.y < height && g.x + size.width > 0 && g.y + size.height > 0) continue;
    throw HostError(at_line(panel_path, g.line) + g.module + "!" + g.gauge + " at (" +
                    std::to_string(g.x) + ", " + std::to_string(g.y) + "), " +
                    std::to_string(size.width) + " x " + std::to_string(size.height) +
                    ", lies wholly outside [" + window_.section + "] (" + std::to_string(width) +
                    " x " + std::to_string(height) + "); move it onto the window");
  }
}

void PanelRun::place(const std::string& path, const PanelGauge& line, const std::string& at) {
  std::unique_ptr<LoadedGauge>& loaded = modules_[path + "!" + line.gauge];
  if (!loaded) {
    try {
      auto gauge = std::make_unique<LoadedGauge>(open_gauge(platform_, path, line.gauge));
      require_drawable(*gauge);
      loaded = std::move(gauge);
      connect(*loaded, platform_.shield);
    } catch (const HostError& e) {
      if (at.empty()) throw;
      throw HostError(at + e.what());
    }
  }
  placements_.push_back(make_placement(*loaded, platform_.shield));
}

void PanelRun::begin() {
  begun_ = true;
  for (Placement& p : placements_) begin_life(p);
}

void PanelRun::frame() {
  for (Placement& p : placements_) run_frame(p);
}

namespace {

// Whether two placements draw the same picture: one gauge, each element's sprite at the same
// place in the same way.
bool same_picture(const Placement& a, const Placement& b) {
  if (a.gauge != b.gauge || a.views.size() != b.views.size()) return false;
  for (std::size_t i = 0; i < a.views.size(); ++i) {
    const ElementView& v = a.views[i];
    const ElementView& w = b.views[i];
    if (v.sprite != w.sprite) return false;
    if (v.sprite != nullptr && (v.x != w.x || v.y != w.y || v.transparent != w.transparent)) {
      return false;
    }
  }
  return true;
}

}  // namespace

const Image& PanelRun::draw() {
  std::fill(canvas_.pixels.begin(), canvas_.pixels.end(), NOTHING);
  pictures_.resize(placements_.size());
  layers_.clear();
  // A decoded bitmap is opaque throughout: its rows need no looking through.
  if (background_.width > 0) {
    layers_.push_back({&background_, 0, 0, canvas_.width, canvas_.height, true});
  }
  const std::size_t first_layer = layers_.size();
  for (std::size_t i = 0; i < placements_.size(); ++i) {
    const Placement& p = placements_[i];
    // Placements showing the same are drawn once: a window of many alike costs one picture.
    const Image* shown = nullptr;
    for (std::size_t j = 0; j < i && shown == nullptr; ++j) {
      if (same_picture(placements_[j], p)) shown = layers_[first_layer + j].picture;
    }
    if (shown == nullptr) {
      Image& picture = pictures_[i];
      if (picture.width != p.gauge->width || picture.height != p.gauge->height) {
        picture = Image(p.gauge->width, p.gauge->height);
      } else {
        std::fill(picture.pixels.begin(), picture.pixels.end(), NOTHING);
      }
      draw_onto(p, picture);
      shown = &picture;
    }
    const Size size = placed(i);
    layers_.push_back({shown, window_.gauges[i].x, window_.gauges[i].y, size.width, size.height});
  }
  draw_layers(canvas_, layers_);
  return canvas_;
}

void PanelRun::end() {
  pressed_.reset();
  for (Placement& p : placements_) end_life(p);
}

void PanelRun::close() {
  end();
  for (auto& [key, gauge] : modules_) {
    if (gauge) disconnect(*gauge, platform_.shield);  // null: it never opened
  }
}

void PanelRun::close_quietly() noexcept {
  // Each fault ends one call; the next close goes on past it.
  for (std::size_t tries = 0; tries <= placements_.size() + modules_.size(); ++tries) {
    try {
      close();
      return;
    } catch (const HostError&) {
    }
  }
}

void PanelRun::set_place(std::size_t i, int x, int y, std::optional<int> width,
                         std::optional<int> height) {
  PanelGauge& g = window_.gauges.at(i);
  g.x = x;
  g.y = y;
  g.width = width;
  g.height = height;
}

void PanelRun::insert(std::size_t i, const PanelGauge& line) {
  if (i > placements_.size()) throw HostError("no place " + std::to_string(i) + " on the panel");
  release();
  place(module_path(folder_, gauge_folders_, line.module), line, {});
  std::rotate(placements_.begin() + static_cast<std::ptrdiff_t>(i), placements_.end() - 1,
              placements_.end());
  window_.gauges.insert(window_.gauges.begin() + static_cast<std::ptrdiff_t>(i), line);
  if (begun_) begin_life(placements_[i]);
}

void PanelRun::remove(std::size_t i) {
  if (i >= placements_.size()) throw HostError("no placement " + std::to_string(i));
  release();
  const auto at = static_cast<std::ptrdiff_t>(i);
  // Off the panel whatever its pre-kill does.
  Placement gone = std::move(placements_[i]);
  placements_.erase(placements_.begin() + at);
  window_.gauges.erase(window_.gauges.begin() + at);
  end_life(gone);
}

Size PanelRun::placed(std::size_t i) const {
  const LoadedGauge& g = *placements_[i].gauge;
  return placed_size(window_.gauges[i], g.width, g.height);
}

std::optional<std::pair<std::size_t, PIXPOINT>> PanelRun::at(PanelPoint point) const {
  for (std::size_t i = placements_.size(); i-- > 0;) {
    const PanelGauge& g = window_.gauges[i];
    const LoadedGauge& gauge = *placements_[i].gauge;
    const Size size = placed(i);
    const long long dx = point.x - g.x;
    const long long dy = point.y - g.y;
    if (dx < 0 || dy < 0 || dx >= size.width || dy >= size.height) continue;
    // As draw_scaled picks the pixel it draws there.
    return std::pair{i, PIXPOINT{static_cast<std::int32_t>(dx * gauge.width / size.width),
                                 static_cast<std::int32_t>(dy * gauge.height / size.height)}};
  }
  return std::nullopt;
}

bool PanelRun::press(std::size_t placement, PIXPOINT point) {
  if (placement >= placements_.size() || !placements_[placement].alive) return false;
  pressed_ = placement;
  return host::press(placements_[placement], point);
}

void PanelRun::release() {
  if (!pressed_) return;
  const std::size_t i = *pressed_;
  pressed_.reset();
  host::release(placements_[i]);
}

}  // namespace host
