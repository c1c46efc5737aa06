/*
 * Keeps one panel window running, from finding its background and modules, through frames, clicks
 * and layout edits, to closing. The order of placements_ is the drawing order, and the kept
 * pictures, their keys and a held press go by index in it, so an insertion or removal has to reset
 * them. Opening turns a HostError about one gauge or the background into a note and goes on; the
 * one-gauge constructor lets it through. Drawing compares what each placement shows with the draw
 * before and redraws only the area that differs. Closing may be tried again after a fault.
 */
#include "host/panel/panel_run.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/basics/error.h"
#include "host/basics/text.h"
#include "host/drawing/dib.h"
#include "host/drawing/placeholder.h"
#include "host/files/files.h"

namespace host {

std::vector<std::uint8_t> read_background_file(const std::string& path) {
  return read_file(path, MAX_BITMAP_FILE_BYTES, "a panel background");
}

namespace {

// The panel's folder first, then the gauge folders in order: the module's path, or why it is
// not there, naming where it was looked for.
struct ModulePath {
  std::string path;
  std::string why_not;
};
// The first folder with an answer settles it: a path, or a why_not from the finder, which ends the
// search without trying the folders after it. Only when no folder gives either is the long message
// built, with the near names gathered on the way.
ModulePath module_path(const FileFinder& find, const std::string& panel_folder,
                       const std::vector<std::string>& folders, std::string module) {
  if (!module.ends_with(".gau")) module += ".gau";
  std::vector<std::string> close;
  std::vector<std::string> places;
  // Runs one past the last index of folders: 0 stands for the panel's folder and i for folders[i -
  // 1], so two gauge folders make three tries.
  for (std::size_t i = 0; i <= folders.size(); ++i) {
    const std::string& folder = i == 0 ? panel_folder : folders[i - 1];
    const FoundFile found = find(folder, module);
    if (!found.path.empty()) return {found.path, {}};
    if (!found.why_not.empty()) return {{}, found.why_not};
    if (!found.nearest.empty()) close.push_back(quoted_name(relative_to(folder, found.nearest)));
    if (i > 0) places.push_back(quoted_name(folder.empty() ? "." : folder));
  }
  std::string why = "no " + quoted_name(module) + " beside the panel (" +
                    quoted_name(panel_folder.empty() ? "." : panel_folder) + ")" +
                    (places.empty() ? std::string(" and no --gauges folder given")
                                    : " or in --gauges " + join(places, ", "));
  if (!close.empty()) why += "; did you mean " + join(close, " or ") + "?";
  return {{}, why};
}

}  // namespace

PanelRun::PanelRun(const Loader& platform, const PanelSource& source, PanelWindow window)
    : platform_(platform), window_(std::move(window)) {
  try {
    open(source);
  } catch (...) {
    // No destructor runs for an object whose constructor throws, so what is already connected is
    // closed here before the error goes on.
    close_quietly();
    throw;
  }
}

// Calls place() and not place_or_hold(), so a module that fails to load is an error and not a
// placeholder. The front placement therefore has a gauge when the canvas takes its size.
PanelRun::PanelRun(const Loader& platform, const std::string& module_path) : platform_(platform) {
  PanelGauge only;
  only.module = module_path;
  window_.gauges.push_back(only);
  try {
    place(module_path, only);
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

// Returns false without a note when the window names no background. A bad name, a failed search, a
// HostError in reading and a failed decoding each end in one note and the backdrop.
bool PanelRun::open_background(const PanelSource& source) {
  if (window_.background.empty()) return false;
  const std::string named =
      "[" + window_.section + "]: the background " + quoted_name(window_.background);
  std::string why = outside_folders("background", window_.background, BACKGROUND_INSTEAD);
  if (!why.empty()) {
    why = "[" + window_.section + "]: " + why;
  } else {
    const FoundFile found = source.find_background(folder_, window_.background);
    try {
      if (found.path.empty()) {
        why = named + (found.why_not.empty()
                           ? " is not there (looked for in " + quoted_name(found.looked_in) + ")" +
                                 (found.nearest.empty()
                                      ? std::string()
                                      : "; did you mean " + quoted_name(found.nearest) + "?")
                           : ": " + found.why_not);
      } else {
        DibResult bmp = decode_bmp_file(source.read_background(found.path));
        if (bmp.ok()) {
          background_ = std::move(bmp.image);
          return true;
        }
        why = named + " cannot be decoded: " + bmp.error;
      }
    } catch (const HostError& e) {
      why = named + " cannot be read: " + e.what();
    }
  }
  // One pixel is enough, as draw() and bake() stretch the background over the canvas. Its width
  // above 0 is what tells them there is a background to draw.
  background_ = Image(1, 1, BACKDROP);
  notes_.push_back({window_.background_line, why + "; the gauges are drawn on " + BACKDROP_NAME});
  return false;
}

void PanelRun::open(const PanelSource& source) {
  const std::string& panel_path = source.path;
  // open_background() and place_or_hold() read the folders and append to notes_, so all three
  // members are set before either is called.
  folder_ = folder_of(panel_path);
  gauge_folders_ = source.gauge_folders;
  notes_ = window_.notes;
  // Only a decoded background can give the window its size; the plain BACKDROP drawn in place of
  // a missing one cannot.
  const bool decoded = open_background(source);
  // Each side falls back by itself: with a width of 640 given and no height, a decoded 800 x 600
  // background makes a window of 640 x 600.
  const int width = window_.width.value_or(decoded ? background_.width : 0);
  const int height = window_.height.value_or(decoded ? background_.height : 0);
  if (width == 0 || height == 0) throw HostError(no_size(panel_path, window_));
  try {
    canvas_ = Image(width, height);
  } catch (const HostError& e) {
    throw HostError(panel_path + ": " + e.what());
  }
  for (const PanelGauge& line : window_.gauges) place_or_hold(line);
  // A placement wholly off the window is never seen nor clicked.
  for (std::size_t i = 0; i < placements_.size(); ++i) {
    const PanelGauge& g = placements_[i].line;
    const Size size = placed(i);
    // At x = -50 a gauge 50 wide ends at 0 and counts as outside, while one 51 wide still shows a
    // column. A gauge that starts at x = width is outside too.
    if (g.x < width && g.y < height && g.x + size.width > 0 && g.y + size.height > 0) continue;
    notes_.push_back({g.line, quoted_name(g.module + "!" + g.gauge) + " at (" +
                                  std::to_string(g.x) + ", " + std::to_string(g.y) + "), " +
                                  std::to_string(size.width) + " x " + std::to_string(size.height) +
                                  ", lies wholly outside [" + window_.section + "] (" +
                                  std::to_string(width) + " x " + std::to_string(height) +
                                  "); move it onto the window"});
  }
  // Stable, so notes on the same line stay in the order they were added: why a gauge became a
  // placeholder comes before its lying off the window.
  std::stable_sort(notes_.begin(), notes_.end(),
                   [](const PanelNote& a, const PanelNote& b) { return a.line < b.line; });
}

// place() adds to placements_ as its last step, so after a HostError nothing was added and the
// placeholder takes the position the gauge would have had. Exceptions of other types pass through
// and end the opening.
void PanelRun::place_or_hold(const PanelGauge& line) {
  const std::string name = quoted_name(line.module + "!" + line.gauge);
  std::string why = outside_folders("module", line.module, MODULE_INSTEAD);
  if (why.empty()) {
    const ModulePath found = module_path(platform_.find ? platform_.find : find_file, folder_,
                                         gauge_folders_, line.module);
    why = found.why_not;
    if (why.empty()) {
      try {
        place(found.path, line);
        return;
      } catch (const HostError& e) {
        why = e.what();
      }
    }
  }
  const Size size = placed_size(line, PLACEHOLDER_SIDE, PLACEHOLDER_SIDE);
  const std::string sized = line.width
                                ? std::string()
                                : " " + std::to_string(size.width) + " x " +
                                      std::to_string(size.height) + " (the line gives no size)";
  notes_.push_back({line.line, name + ": " + why + "; drawn as a placeholder" + sized});
  PanelPlacement held;
  held.shield = platform_.shield;
  held.line = line;
  placements_.push_back(std::move(held));
  baked_now_ = false;
}

// Lines naming the same path and gauge share one LoadedGauge. The lookup itself makes a null
// entry, and a failure on the way leaves it null, so a later line with that key starts over from
// open_gauge().
void PanelRun::place(const std::string& path, const PanelGauge& line) {
  std::unique_ptr<LoadedGauge>& loaded = modules_[path + "!" + line.gauge];
  if (!loaded) {
    auto gauge = std::make_unique<LoadedGauge>(open_gauge(platform_, path, line.gauge));
    require_drawable(*gauge);
    // Kept only once its init has run: a gauge whose init failed is placed by no later line.
    connect(*gauge, platform_.shield);
    loaded = std::move(gauge);
  }
  placements_.push_back({make_placement(*loaded, platform_.shield), line});
}

void PanelRun::begin() {
  // Set first, so that insert() begins the life of a placement added from now on.
  begun_ = true;
  for (Placement& p : placements_) {
    if (p.gauge != nullptr) begin_life(p);
  }
}

void PanelRun::frame() {
  for (Placement& p : placements_) {
    if (p.gauge != nullptr) run_frame(p);
  }
}

// Placeholders at 0, 1 and 3 with a gauge at 2 make two pictures, kept under 0 and 3: the gauge
// goes over the first and under the second, so the run is cut there.
void PanelRun::bake() {
  baked_.clear();
  baked_background_ = false;
  std::map<std::pair<std::pair<int, int>, std::string>, Image> drawn;  // one per size and name
  Image* run = nullptr;
  for (std::size_t i = 0; i < placements_.size(); ++i) {
    if (!is_placeholder(i)) {
      run = nullptr;
      continue;
    }
    if (run == nullptr) {
      // run points into baked_, whose elements may move when it grows. It grows only here, where
      // run is null and is set anew, so the pointer does not go stale.
      run = &baked_.emplace_back(i, Image(canvas_.width, canvas_.height)).second;
      // Holds only for a run starting at index 0, as whatever precedes the first placeholder is a
      // gauge. The background would have to lie under that gauge and the placeholders over it,
      // which one picture cannot do.
      if (baked_.size() == 1 && background_.width > 0 &&
          std::none_of(placements_.begin(), placements_.begin() + static_cast<std::ptrdiff_t>(i),
                       [](const Placement& p) { return p.gauge != nullptr; })) {
        draw_scaled(*run, background_, 0, 0, canvas_.width, canvas_.height);
        baked_background_ = true;
      }
    }
    const PanelGauge& g = placements_[i].line;
    const Size size = placed(i);
    Image& picture = drawn[{{size.width, size.height}, g.module + "!" + g.gauge}];
    // A width of 0 marks an entry the map has just made.
    if (picture.width == 0)
      picture = placeholder_picture(size.width, size.height, g.module + "!" + g.gauge);
    draw_scaled(*run, picture, g.x, g.y, size.width, size.height);
  }
  baked_now_ = true;
}

const Image& PanelRun::draw() {
  if (!baked_now_) {
    // The pictures baked lie under or over the gauges: a new one changes the whole canvas.
    if (!baked_.empty()) all_changed_ = true;
    bake();
    // Asked on both sides of bake(), as the last placeholder may have been removed since. With no
    // placeholders before or after, moving a gauge leaves all_changed_ alone and redraws only the
    // area concerned.
    if (!baked_.empty()) all_changed_ = true;
  }
  const std::size_t n = placements_.size();
  pictures_.resize(n);
  held_.resize(n);
  keys_.resize(n);
  std::vector<ImageRect> places(n);
  changed_ = {};
  for (std::size_t i = 0; i < n; ++i) {
    key_of(placements_[i], keys_[i]);
    const Size size = placed(i);
    places[i] = {placements_[i].line.x, placements_[i].line.y, size.width, size.height};
    // At the first draw shown_ and shown_at_ are empty, and after an insertion or removal their
    // indexes no longer match. all_changed_ is true then and, tested first, keeps them from being
    // read.
    if (!all_changed_ && (keys_[i] != shown_[i] || places[i] != shown_at_[i])) {
      // The old place is included so that what lay under the gauge comes back there.
      changed_ = joined(changed_, joined(places[i], shown_at_[i]));
    }
  }
  if (all_changed_) changed_ = {0, 0, canvas_.width, canvas_.height};
  // Places may stick out of the window, and the clearing below writes into the canvas rows
  // directly, so the area must be cut to the canvas first.
  changed_ = clipped(changed_, canvas_.width, canvas_.height);
  all_changed_ = false;

  layers_.clear();
  // A decoded bitmap is opaque throughout: its rows need no looking through. So is the picture
  // baked over it.
  if (baked_background_) {
    layers_.push_back({&baked_.front().second, 0, 0, canvas_.width, canvas_.height, true});
  } else if (background_.width > 0) {
    layers_.push_back({&background_, 0, 0, canvas_.width, canvas_.height, true});
  }
  // A first picture that carries the background is already laid, so the count starts at the
  // second. Other pictures are laid at their run's first placeholder, and the rest of the run adds
  // no layer.
  std::size_t next_baked = baked_background_ ? 1 : 0;
  std::vector<const Image*> shown_by(n, nullptr);
  for (std::size_t i = 0; i < n; ++i) {
    if (is_placeholder(i)) {
      if (next_baked < baked_.size() && baked_[next_baked].first == i) {
        layers_.push_back(
            {&baked_[next_baked++].second, 0, 0, canvas_.width, canvas_.height, false});
      }
      continue;
    }
    const Placement& p = placements_[i];
    // Placements showing the same are drawn once: a window of many alike costs one picture.
    const Image* shown = nullptr;
    // Only earlier placements are searched, as their pictures are settled for this draw;
    // placeholders have null in shown_by and are passed over. A borrowed picture may still be laid
    // at another size.
    for (std::size_t j = 0; j < i && shown == nullptr; ++j) {
      if (shown_by[j] != nullptr && keys_[j] == keys_[i]) shown = shown_by[j];
    }
    if (shown == nullptr) {
      Image& picture = pictures_[i];
      if (picture.width != p.gauge->width || picture.height != p.gauge->height) {
        picture = Image(p.gauge->width, p.gauge->height);
        // The new image holds no frame yet, so the kept key is dropped to have it drawn below.
        held_[i] = {};
      }
      // Drawn again only when what it is made of changed.
      if (held_[i] != keys_[i]) {
        std::fill(picture.pixels.begin(), picture.pixels.end(), NOTHING);
        draw_onto(p, picture);
        held_[i] = keys_[i];
      }
      shown = &picture;
    }
    shown_by[i] = shown;
    layers_.push_back({shown, places[i].x, places[i].y, static_cast<int>(places[i].width),
                       static_cast<int>(places[i].height)});
  }
  if (!changed_.empty()) {
    // Cleared before the layers go on, or the last frame would stay visible where no layer covers
    // it.
    for (long long y = changed_.y; y < changed_.y + changed_.height; ++y) {
      Pixel* row = canvas_.row(static_cast<int>(y)) + changed_.x;
      std::fill(row, row + changed_.width, NOTHING);
    }
    draw_layers(canvas_, layers_, changed_);
  }
  shown_.swap(keys_);
  shown_at_ = std::move(places);
  return canvas_;
}

void PanelRun::end() {
  // A held press is forgotten and not released, since the life it belongs to is about to end.
  pressed_.reset();
  for (Placement& p : placements_) {
    if (p.gauge != nullptr) end_life(p);
  }
}

// Lives end while their modules are still connected, and the two loops put every disconnect ahead
// of the first unload. A fault skips the rest, which a further call takes up.
void PanelRun::close() {
  end();
  for (auto& [key, gauge] : modules_) {
    if (gauge) disconnect(*gauge, platform_.shield);  // null: it never opened
  }
  for (auto& [key, gauge] : modules_) {
    if (gauge) unload(*gauge, platform_.shield);
  }
}

void PanelRun::close_quietly() noexcept {
  // close() stops at the first fault, but the call that faulted is not made again, so each retry
  // gets further; there are at most as many faults as placements and modules.
  for (std::size_t tries = 0; tries <= placements_.size() + modules_.size(); ++tries) {
    // With 3 placements and 2 modules there are up to 6 tries: 5 that may each meet a fault and
    // one to get through.
    try {
      close();
      return;
    } catch (const HostError&) {
    }
  }
}

// An index past the end throws std::out_of_range. all_changed_ is not set here, because draw()
// finds a moved gauge by comparing places.
void PanelRun::set_place(std::size_t i, int x, int y, std::optional<int> width,
                         std::optional<int> height) {
  PanelGauge& g = placements_.at(i).line;
  g.x = x;
  g.y = y;
  g.width = width;
  g.height = height;
  lay_out();
  baked_now_ = false;
}

void PanelRun::insert(std::size_t i, const PanelGauge& line) {
  if (i > placements_.size()) throw HostError("no place " + std::to_string(i) + " on the panel");
  // pressed_ is an index, so the button is let go before the insertion shifts the placements.
  release();
  const ModulePath found = module_path(platform_.find ? platform_.find : find_file, folder_,
                                       gauge_folders_, line.module);
  if (found.path.empty())
    throw HostError(quoted_name(line.module + "!" + line.gauge) + ": " + found.why_not);
  place(found.path, line);
  // place() added the new placement at the end; the rotation brings it to i and moves the others
  // up. A B C N with i = 1 becomes A N B C.
  std::rotate(placements_.begin() + static_cast<std::ptrdiff_t>(i), placements_.end() - 1,
              placements_.end());
  placements_came_or_went();
  if (begun_) begin_life(placements_[i]);
}

void PanelRun::remove(std::size_t i) {
  if (i >= placements_.size()) throw HostError("no placement " + std::to_string(i));
  release();
  const auto at = static_cast<std::ptrdiff_t>(i);
  // Taken off the panel before its pre-kill runs, so that it is gone even if the pre-kill faults.
  Placement gone = std::move(placements_[i]);
  placements_.erase(placements_.begin() + at);
  placements_came_or_went();
  // Only the life ends: the loaded gauge stays in modules_ until close(), even when no placement
  // uses it any more.
  if (gone.gauge != nullptr) end_life(gone);
}

void PanelRun::placements_came_or_went() {
  lay_out();
  baked_now_ = false;
  all_changed_ = true;
  held_.clear();
}

void PanelRun::lay_out() {
  window_.gauges.clear();
  for (const PanelPlacement& p : placements_) window_.gauges.push_back(p.line);
}

Size PanelRun::own_size(std::size_t i) const {
  if (is_placeholder(i)) return {PLACEHOLDER_SIDE, PLACEHOLDER_SIDE};
  const LoadedGauge& g = *placements_[i].gauge;
  return {g.width, g.height};
}

Size PanelRun::placed(std::size_t i) const {
  const Size own = own_size(i);
  return placed_size(placements_[i].line, own.width, own.height);
}

std::optional<std::pair<std::size_t, PIXPOINT>> PanelRun::at(PanelPoint point) const {
  // Goes from the last placement to the first, since later ones are drawn over earlier ones.
  for (std::size_t i = placements_.size(); i-- > 0;) {
    const PanelGauge& g = placements_[i].line;
    const Size size = placed(i);
    const long long dx = point.x - g.x;
    const long long dy = point.y - g.y;
    // The left and top edges belong to the box, the right and bottom do not: a width of 50 takes
    // dx from 0 to 49. Past this test both sizes are above 0, so the divisions below cannot divide
    // by zero.
    if (dx < 0 || dy < 0 || dx >= size.width || dy >= size.height) continue;
    if (is_placeholder(i)) {
      return std::pair{i, PIXPOINT{static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy)}};
    }
    // A gauge 100 pixels wide drawn 50 wide turns dx = 25 into 25 * 100 / 50 = 50. dx is a long
    // long, so the product is not worked out in int.
    const LoadedGauge& gauge = *placements_[i].gauge;
    // As draw_scaled picks the pixel it draws there.
    return std::pair{i, PIXPOINT{static_cast<std::int32_t>(dx * gauge.width / size.width),
                                 static_cast<std::int32_t>(dy * gauge.height / size.height)}};
  }
  return std::nullopt;
}

bool PanelRun::press(std::size_t placement, PIXPOINT point) {
  if (placement >= placements_.size() || !placements_[placement].alive ||
      is_placeholder(placement)) {
    return false;
  }
  // Kept even when no rectangle takes the press or the call faults, so that a release() can still
  // follow.
  pressed_ = placement;
  return host::press(placements_[placement], point);
}

void PanelRun::release() {
  if (!pressed_) return;
  const std::size_t i = *pressed_;
  // Cleared before the call, so that after a fault in it nothing counts as held and a second
  // release() does nothing.
  pressed_.reset();
  host::release(placements_[i]);
}

}  // namespace host
