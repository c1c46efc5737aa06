/*
 * Runs one panel window: loads its gauges, gives each placement a life, draws them on a canvas and
 * passes presses on. placements_ and window_.gauges match index for index, in draw order, so code
 * that adds or removes a placement must change both. A loaded gauge sits in modules_ under its
 * path and name, shared by the placements that name it. draw remembers the keys and places it last
 * showed and repaints only the area that differs. A press is kept by index until its release, so
 * insert and remove release first, before indexes shift.
 */
#include "host/core/panel_run.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "host/core/dib.h"
#include "host/core/error.h"
#include "host/core/files.h"
#include "host/core/utf8_path.h"

namespace host {

Size placed_size(const PanelGauge& placement, int gauge_width, int gauge_height) {
  if (!placement.width) return {gauge_width, gauge_height};
  const int w = *placement.width;
  if (placement.height) return {w, *placement.height};
  const double h = std::round(static_cast<double>(w) * gauge_height / gauge_width);
  return {w, std::max(1, static_cast<int>(std::min<double>(h, MAX_PANEL_SIDE)))};
}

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
  // With an error_code exists does not throw; a path that cannot be examined counts as absent and
  // the search goes on.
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
  // No destructor runs for an object whose constructor threw, so what was already loaded and
  // connected has to be closed here.
  try {
    open(source);
  } catch (...) {
    close_quietly();
    throw;
  }
}

// Builds a window around one gauge: with no width, height or position given it stands at (0, 0) in
// its own size, and the canvas takes that size.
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
  // size_mm goes before the bitmap's size, each side on its own. The parser accepts no side below
  // 1, so a 0 here means that neither source gave one.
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
    // Edges that only touch count as outside: x -60 with width 60 sums to 0 and throws, while x
    // -59 leaves one column on the window.
    if (g.x < width && g.y < height && g.x + size.width > 0 && g.y + size.height > 0) continue;
    throw HostError(at_line(panel_path, g.line) + g.module + "!" + g.gauge + " at (" +
                    std::to_string(g.x) + ", " + std::to_string(g.y) + "), " +
                    std::to_string(size.width) + " x " + std::to_string(size.height) +
                    ", lies wholly outside [" + window_.section + "] (" + std::to_string(width) +
                    " x " + std::to_string(height) + "); move it onto the window");
  }
}

// Opens a gauge the first time its path and name come up and reuses it afterwards. The placement
// goes to the end of placements_; window_.gauges is left to the caller. With `at` empty an error
// passes on unchanged.
void PanelRun::place(const std::string& path, const PanelGauge& line, const std::string& at) {
  // If opening throws, a null entry stays behind: close skips it, and a later call tries to open
  // the gauge again.
  std::unique_ptr<LoadedGauge>& loaded = modules_[path + "!" + line.gauge];
  if (!loaded) {
    try {
      auto gauge = std::make_unique<LoadedGauge>(open_gauge(platform_, path, line.gauge));
      require_drawable(*gauge);
      // Stored before connect, so that if connecting throws, close still finds the gauge to
      // disconnect.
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
  // insert reads this to decide whether a placement added later starts its life at once.
  begun_ = true;
  for (Placement& p : placements_) begin_life(p);
}

void PanelRun::frame() {
  for (Placement& p : placements_) run_frame(p);
}

// First finds what changed since the last call, then brings the pictures up to date, then repaints
// the changed area. The reference is to the one canvas that later calls paint over.
const Image& PanelRun::draw() {
  const std::size_t n = placements_.size();
  pictures_.resize(n);
  held_.resize(n);
  keys_.resize(n);
  std::vector<ImageRect> places(n);
  changed_ = {};
  for (std::size_t i = 0; i < n; ++i) {
    key_of(placements_[i], keys_[i]);
    const Size size = placed(i);
    places[i] = {window_.gauges[i].x, window_.gauges[i].y, size.width, size.height};
    // all_changed_ must be tested first: after an insert or removal, shown_ and shown_at_ no
    // longer match these indexes. The old place is joined in as well as the new, or a moved gauge
    // would leave its image behind.
    if (!all_changed_ && (keys_[i] != shown_[i] || places[i] != shown_at_[i])) {
      changed_ = joined(changed_, joined(places[i], shown_at_[i]));
    }
  }
  if (all_changed_) changed_ = {0, 0, canvas_.width, canvas_.height};
  // Placements may hang over the window's edge, and the fill below writes straight into the rows,
  // so the area must lie on the canvas.
  changed_ = clipped(changed_, canvas_.width, canvas_.height);
  all_changed_ = false;

  layers_.clear();
  // A decoded bitmap is opaque throughout: its rows need no looking through.
  if (background_.width > 0) {
    layers_.push_back({&background_, 0, 0, canvas_.width, canvas_.height, true});
  }
  const std::size_t first_layer = layers_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Placement& p = placements_[i];
    // Placements showing the same are drawn once: a window of many alike costs one picture.
    const Image* shown = nullptr;
    // first_layer steps over the background, so layer first_layer + j belongs to placement j.
    // pictures_ has its full length already, so pointers into it hold while layers_ grows.
    for (std::size_t j = 0; j < i && shown == nullptr; ++j) {
      if (keys_[j] == keys_[i]) shown = layers_[first_layer + j].picture;
    }
    if (shown == nullptr) {
      Image& picture = pictures_[i];
      if (picture.width != p.gauge->width || picture.height != p.gauge->height) {
        picture = Image(p.gauge->width, p.gauge->height);
        held_[i] = {};
      }
      // held_ tells what this picture contains, which can differ from what the placement last
      // showed: one that borrowed another's picture keeps its own older drawing, ready if that key
      // returns.
      if (held_[i] != keys_[i]) {
        std::fill(picture.pixels.begin(), picture.pixels.end(), NOTHING);
        draw_onto(p, picture);
        held_[i] = keys_[i];
      }
      shown = &picture;
    }
    layers_.push_back({shown, places[i].x, places[i].y, static_cast<int>(places[i].width),
                       static_cast<int>(places[i].height)});
  }
  if (!changed_.empty()) {
    // Cleared first because the layers leave the canvas as it is wherever a picture holds NOTHING;
    // old pixels would show through there.
    for (long long y = changed_.y; y < changed_.y + changed_.height; ++y) {
      Pixel* row = canvas_.row(static_cast<int>(y)) + changed_.x;
      std::fill(row, row + changed_.width, NOTHING);
    }
    draw_layers(canvas_, layers_, changed_);
  }
  // keys_ takes the old keys, which the next call overwrites, so their storage is used again.
  shown_.swap(keys_);
  shown_at_ = std::move(places);
  return canvas_;
}

void PanelRun::end() {
  // A press still held is forgotten here without sending its release.
  pressed_.reset();
  for (Placement& p : placements_) end_life(p);
}

void PanelRun::close() {
  // Lives end first, since the placements still refer to the gauges disconnected below.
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

// Marks nothing as changed: the next draw finds the move by comparing places. A bad index throws
// std::out_of_range here, not HostError.
void PanelRun::set_place(std::size_t i, int x, int y, std::optional<int> width,
                         std::optional<int> height) {
  PanelGauge& g = window_.gauges.at(i);
  g.x = x;
  g.y = y;
  g.width = width;
  g.height = height;
}

void PanelRun::insert(std::size_t i, const PanelGauge& line) {
  // An index equal to the count is valid and puts the placement on top of the others.
  if (i > placements_.size()) throw HostError("no place " + std::to_string(i) + " on the panel");
  release();
  place(module_path(folder_, gauge_folders_, line.module), line, {});
  // place added the new one at the end; the rotation brings it to i and moves the later ones up.
  // With i = 1, A B C N becomes A N B C.
  std::rotate(placements_.begin() + static_cast<std::ptrdiff_t>(i), placements_.end() - 1,
              placements_.end());
  window_.gauges.insert(window_.gauges.begin() + static_cast<std::ptrdiff_t>(i), line);
  placements_came_or_went();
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
  placements_came_or_went();
  end_life(gone);
}

// Indexes have shifted, so pictures_ no longer lines up with the placements. Emptying held_ has
// the pictures drawn anew, and all_changed_ repaints the whole canvas.
void PanelRun::placements_came_or_went() {
  all_changed_ = true;
  held_.clear();
}

Size PanelRun::placed(std::size_t i) const {
  const LoadedGauge& g = *placements_[i].gauge;
  return placed_size(window_.gauges[i], g.width, g.height);
}

// Searches from the last placement, drawn on top, to the first. Only the box counts, even where
// the gauge drew nothing. The offset is scaled back to the gauge's own pixels: 51 across a gauge
// 100 wide drawn 200 wide gives 51 * 100 / 200 = 25.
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
  // Noted before the call, so a release still follows if the press throws or returns false.
  pressed_ = placement;
  return host::press(placements_[placement], point);
}

void PanelRun::release() {
  if (!pressed_) return;
  const std::size_t i = *pressed_;
  // Cleared before the call, so a release that throws is not sent a second time.
  pressed_.reset();
  host::release(placements_[i]);
}

}  // namespace host
