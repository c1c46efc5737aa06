// One panel window alive, as the simulator keeps it: its background, every module loaded and
// connected once, a life for each placement, frames run and drawn, clicks. `panel_host panel`,
// `render` and the page all drive their gauges through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/drawing/compositor.h"
#include "host/drawing/image.h"
#include "host/files/file_names.h"
#include "host/module/module.h"
#include "host/module/picture_key.h"
#include "host/module/placement.h"
#include "host/panel/panel_file.h"

namespace host {

// A point of the panel, in panel units.
struct PanelPoint {
  int x = 0;
  int y = 0;
};

// What a window shows where its background is missing or cannot be decoded: a plain colour,
// named in the note.
inline constexpr Pixel BACKDROP = rgb(48, 48, 48);
inline constexpr const char* BACKDROP_NAME = "plain dark grey (30 30 30)";

// The bytes of the bitmap a window's file= names, at its path beside the panel file; throws
// HostError "PATH: ..." when they cannot be had.
using BackgroundReader = std::function<std::vector<std::uint8_t>(const std::string& path)>;
// From the disk, no more than a bitmap may hold.
std::vector<std::uint8_t> read_background_file(const std::string& path);

// Where a panel's names lead: module and background names are taken beside the panel file;
// a module not there is looked for in each gauge folder in turn.
struct PanelSource {
  std::string path = {};  // the panel file's
  std::vector<std::string> gauge_folders = {};
  BackgroundReader read_background = read_background_file;
  // Where file= leads (modules are found as the Loader finds them).
  FileFinder find_background = find_file;
};

// A gauge line placed: its placement (a placeholder's `gauge` is null) and the line itself, which
// says where and how large it is drawn.
struct PanelPlacement : Placement {
  PanelGauge line;
};

class PanelRun {
 public:
  // Opens `window` of the panel file: its background decoded (its size the window's where
  // size_mm= gives none), each module loaded, found drawable and connected once per path and
  // gauge, one placement per gauge line, in order. What it goes on past is a note (notes()): a
  // gauge it cannot run (its module not found, refused by the loader, not holding that gauge, or
  // named outside the panel's folders) is a placeholder; a gauge wholly off the window; a
  // background missing, outside the panel's folder or undecodable (BACKDROP is drawn instead).
  // Throws HostError "PANEL:LINE: ..." when the window has no size; nothing stays connected then.
  PanelRun(const Loader& platform, const PanelSource& source, PanelWindow window);
  // The one gauge of the module at `module_path`, at its own size on a canvas of that size and
  // without a background: the picture `render` draws. Its errors are the module's own.
  PanelRun(const Loader& platform, const std::string& module_path);
  // Closes what is still open; a fault then is kept quiet, the caller being on its way out.
  ~PanelRun();
  PanelRun(const PanelRun&) = delete;
  PanelRun& operator=(const PanelRun&) = delete;

  // Pre-initialize of every placement: their lives begin.
  void begin();
  // One frame of every placement, in order.
  void frame();
  // The last frame: the background stretched to the window, then every placement's picture
  // scaled nearest-neighbour to its place, in order, a placeholder's as placeholder_picture()
  // draws it (drawn once, with the background and the placeholders next to it, until the layout
  // changes). Kept until the next call. Only what changed since the call before is drawn again:
  // the places of the placements whose picture or place changed, before and now.
  const Image& draw();
  // What draw() drew last.
  const Image& picture() const { return canvas_; }
  // The part of the canvas the last draw() drew again; empty when nothing on it changed.
  const ImageRect& changed() const { return changed_; }
  // Pre-kill of every placement still alive: their lives end. Throws the first fault.
  void end();
  // Every life ended, every module disconnected and let go, each once. Throws the first fault.
  void close();
  // As close(), past every fault.
  void close_quietly() noexcept;

  // The placement drawn on top at a point (its index), and the gauge pixel under it (for a
  // placeholder, the pixel of its rectangle); or none.
  std::optional<std::pair<std::size_t, PIXPOINT>> at(PanelPoint point) const;
  // A left press on a placement at a gauge pixel (as at() gives them), through the host's mouse
  // rules; whether a rectangle took it (none does once its life has ended, nor on a
  // placeholder). The button stays down until release().
  bool press(std::size_t placement, PIXPOINT point);
  void release();

  // Layout edits while the window runs. set_place() draws placement `i` at another place or
  // size. insert() adds at `i`, drawn over those before it, a placement of the gauge that `line`
  // names, found as the panel's gauges are; its life begins if the panel's lives have begun.
  // remove() takes placement `i` away and ends its life. The modules stay connected until
  // close(). insert() throws HostError as opening does, naming no line; a held press is released
  // first.
  void set_place(std::size_t i, int x, int y, std::optional<int> width, std::optional<int> height);
  void insert(std::size_t i, const PanelGauge& line);
  void remove(std::size_t i);

  // The window as laid out now: its gauges are the placements' lines, in drawing order.
  const PanelWindow& window() const { return window_; }
  // One per gauge line, in drawing order.
  const std::vector<PanelPlacement>& placements() const { return placements_; }
  std::vector<PanelPlacement>& placements() { return placements_; }
  bool is_placeholder(std::size_t i) const { return placements_[i].gauge == nullptr; }
  // What opening went on past, in line order: the window's own notes (the file's reading of
  // it), then those of its gauges and background, each once.
  const std::vector<PanelNote>& notes() const { return notes_; }
  // The size placement `i` draws at, and its own: its gauge's, or a placeholder's
  // PLACEHOLDER_SIDE square (placed as a gauge of that size would be).
  Size placed(std::size_t i) const;
  Size own_size(std::size_t i) const;
  int width() const { return canvas_.width; }
  int height() const { return canvas_.height; }

 private:
  // Loads the module a gauge line names (once per path and gauge) and places it.
  void place(const std::string& path, const PanelGauge& line);
  // The gauge line's module placed, or a placeholder with a note of why.
  void place_or_hold(const PanelGauge& line);
  void open(const PanelSource& source);
  // Whether a background was decoded; else BACKDROP, with a note, where file= names one.
  bool open_background(const PanelSource& source);
  // Draws the placeholders into window-sized pictures, one per run of placeholders that follow
  // each other in drawing order, for draw() to lay between the gauges. When the first run comes
  // before any gauge, the background is drawn into its picture too, under everything.
  void bake();
  // After placements were inserted or removed: the pictures kept per placement no longer match
  // their indexes, so all of them are dropped and the whole canvas is drawn again.
  void placements_came_or_went();
  // The window's gauge lines made again from the placements, after one moved, came or went.
  void lay_out();

  const Loader& platform_;
  std::string folder_;  // the panel file's, and the gauge folders: where modules are found
  std::vector<std::string> gauge_folders_;
  std::vector<PanelNote> notes_;
  bool begun_ = false;
  PanelWindow window_;
  Image background_;
  std::map<std::string, std::unique_ptr<LoadedGauge>> modules_;  // by path!gauge
  std::vector<PanelPlacement> placements_;
  std::optional<std::size_t> pressed_;
  Image canvas_;
  std::vector<Image> pictures_;      // each placement's last frame, drawn into again
  std::vector<PictureKey> held_;     // what each of pictures_ holds
  std::vector<PictureKey> keys_;     // what each placement shows at this draw
  std::vector<PictureKey> shown_;    // what each placement showed at the draw before
  std::vector<ImageRect> shown_at_;  // and where it was then
  bool all_changed_ = true;          // placements came or went: the whole canvas is drawn
  ImageRect changed_;
  std::vector<ScaledLayer> layers_;
  // Made by bake(): the picture of each run of placeholders, with the index of its first
  // placeholder, which is where draw() lays it in the drawing order. When baked_background_ is
  // set, the first picture also holds the background and is laid first of all.
  std::vector<std::pair<std::size_t, Image>> baked_;
  bool baked_background_ = false;
  bool baked_now_ = false;
};

}  // namespace host
