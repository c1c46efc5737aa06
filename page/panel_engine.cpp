// The engine of the panel page: one panel window of the linked gauges, driven frame by frame as
// the host drives it, with the simulator's side played by the page. The page's script only
// calls these functions (engine_calls.h) and shows what they return.
#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gauges/cockpit_lit.h"
#include "host/basics/error.h"
#include "host/basics/text.h"
#include "host/files/files.h"
#include "host/module/placement.h"
#include "host/module/records.h"
#include "host/panel/gauge_lines.h"
#include "host/panel/layout_edit.h"
#include "host/panel/layout_snap.h"
#include "host/panel/panel_file.h"
#include "host/panel/panel_layout.h"
#include "host/panel/panel_run.h"
#include "page/canvas_bytes.h"
#include "page/embedded_art.h"
#include "page/engine_calls.h"
#include "page/linked_modules.h"
#include "page/next_click.h"
#include "page/simulator_side.h"
#include "project_version.h"
#include "sample_panel.inc"

namespace host::web {
namespace {

struct LoggedEvent {
  long long frame;
  std::uint32_t id;
  std::uint32_t value;
  std::int32_t result;
};

// A click area as the overlay shows it, in panel units, with what a click there sent when the
// page tried it at load.
struct Area {
  int x, y, width, height;
  std::vector<std::uint32_t> events;
  std::size_t placement;
  const MOUSERECT* rect;
};

struct Page {
  Platform platform = web::platform();
  HostSession session;
  std::optional<ActiveSession> active;
  std::optional<PanelRun> run;
  std::optional<LayoutEdit> layout;  // of the run's window, in the file's text
  LaidOutPanel written;              // the file as last laid out
  std::vector<Area> areas;
  long long frame = 0;
  Zoom zoom;
  std::vector<LoggedEvent> log;
  CanvasBytes bytes;                 // what the canvas shows
  ImageRect unshown;                 // what the draws changed since the bytes were last written
  std::string error;                 // why the panel stopped
  std::vector<std::string> windows;  // the sections of the panel file, and the one open
  std::string window;
  std::string missing;             // why it is not the one asked for
  std::vector<std::string> notes;  // what opening it went on past, in line order

  ~Page() { close(); }
  // Closing a panel that failed: nothing more to report. Its last picture stays for the page.
  void close() {
    session.on_event = nullptr;
    layout.reset();
    if (run) run->close_quietly();
    active.reset();
  }
};

Page* page = nullptr;

// A point of a click area where a press reaches that area by its gauge's mouse rules: the centre
// if it can be, since an earlier area in the list may cover part of it. None for an area that
// takes no left press, or that earlier areas cover whole.
std::optional<PIXPOINT> point_of(const LoadedGauge& g, const MOUSERECT& r) {
  const PIXRECT& b = r.relative_box;
  const auto taken = [&](long long x, long long y) {
    const PIXPOINT at{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    return rectangle_for(g, at, MOUSE_LEFTSINGLE) == &r ? std::optional(at) : std::nullopt;
  };
  const long long left = b.x, top = b.y;
  if (const auto centre = taken(left + b.width / 2, top + b.height / 2)) return centre;
  // The rest, within the gauge's extent: a click lands nowhere else.
  for (long long y = std::max(top, 0LL); y < std::min(top + b.height, 0LL + g.height); ++y) {
    for (long long x = std::max(left, 0LL); x < std::min(left + b.width, 0LL + g.width); ++x) {
      if (const auto at = taken(x, y)) return at;
    }
  }
  return std::nullopt;
}

// The events each click area of a module sent when it was clicked once, in list order, against
// a session of its own, before the module's first frame: the throttle's areas only send, and the
// fire handles' states go back to zero at their first pre-draw. The modules stay loaded while
// the page lives, so each is tried once, at the first panel that places it.
const std::vector<std::vector<std::uint32_t>>& area_events(Placement& p) {
  static std::map<std::string, std::vector<std::vector<std::uint32_t>>> tried;
  const auto known = tried.find(p.gauge->name);
  if (known != tried.end()) return known->second;
  std::vector<std::vector<std::uint32_t>> events;
  HostSession scratch;
  const ActiveSession trying(scratch);
  for (const MOUSERECT* r : p.gauge->mouse.records) {
    if (r->rect_type != MOUSE_RECT_CHILD) continue;
    scratch.events.sent.clear();
    if (const auto at = point_of(*p.gauge, *r)) press(p, *at);
    release(p);
    std::vector<std::uint32_t>& sent = events.emplace_back();
    for (const SentEvent& e : scratch.events.sent) sent.push_back(e.id);
  }
  return tried.emplace(p.gauge->name, std::move(events)).first->second;
}

// The click areas of every placement, in panel units.
std::vector<Area> find_areas(Page& pg) {
  std::vector<Area> areas;
  pg.active.reset();
  for (std::size_t i = 0; i < pg.run->placements().size(); ++i) {
    Placement& p = pg.run->placements()[i];
    if (pg.run->is_placeholder(i)) continue;
    const PanelGauge& at = pg.run->window().gauges[i];
    const Size size = pg.run->placed(i);
    const std::vector<std::vector<std::uint32_t>>& events = area_events(p);
    std::size_t n = 0;
    for (const MOUSERECT* r : p.gauge->mouse.records) {
      if (r->rect_type != MOUSE_RECT_CHILD) continue;
      const PIXRECT& b = r->relative_box;
      areas.push_back({at.x + b.x * size.width / p.gauge->width,
                       at.y + b.y * size.height / p.gauge->height,
                       b.width * size.width / p.gauge->width,
                       b.height * size.height / p.gauge->height, events.at(n++), i, r});
    }
  }
  pg.active.emplace(pg.session);
  return areas;
}

// A file opened beside the panel file, by its path as the script names it: its bytes, or only
// its size when it is larger than a background may be.
struct OfferedFile {
  std::vector<std::uint8_t> bytes;
  std::uint64_t size = 0;
};

// The panel file being opened: its text, written by the page's script into the engine's memory
// (a text handed over as an argument would cross on the stack, which holds far less than a panel
// file may), the window asked for once read, the sections of all, the notes of its lines outside
// the windows, the paths of the files picked with it and those of them read.
struct Incoming {
  std::string text;
  std::optional<PanelWindow> window;
  std::vector<std::string> windows;
  std::vector<PanelNote> notes;
  std::string missing;  // why the window asked for is not `window`, the first
  std::string error;    // why the text cannot be opened
  std::vector<std::string> offered;
  std::map<std::string, OfferedFile> files;  // by path as offered
};
Incoming incoming;

// Reads the text that panel_text took (`bytes` long) and picks the window that `wanted` names:
// the first window when `wanted` is empty or names none of the file's; or notes why the text
// cannot be opened. A file larger than a panel file may be is refused by its size, its text
// unread.
void read_incoming(const char* name, double bytes, const char* wanted) {
  if (incoming.window || !incoming.error.empty()) return;
  try {
    if (bytes > static_cast<double>(MAX_TEXT_FILE_BYTES) ||
        bytes != static_cast<double>(incoming.text.size())) {
      throw HostError(too_long(name, MAX_TEXT_FILE_BYTES, "a panel file"));
    }
    PanelFile file = read_panel_file(incoming.text, name);
    const std::vector<PanelWindow>& windows = file.windows;
    if (windows.empty()) throw HostError(no_window(name, windows, ""));
    const PanelWindow* named = window_named(windows, wanted);
    if (named == nullptr) incoming.missing = no_window(name, windows, wanted);
    incoming.window = named != nullptr ? *named : windows.front();
    for (const PanelWindow& w : windows) incoming.windows.push_back(w.section);
    incoming.notes = std::move(file.notes);
  } catch (const HostError& e) {
    incoming.error = e.what();
  } catch (const std::bad_alloc&) {
    incoming.error = std::string(name) + ": out of memory; is the panel very large?";
  }
  // Kept for the layout of a panel that opens.
  if (!incoming.window) std::string().swap(incoming.text);
}

// A file= name found among the files picked with the panel file, as Windows finds names.
FoundFile offered_file(const std::string& folder, std::string_view name) {
  const NameMatch match = match_name(incoming.offered, relative_to(folder, std::string(name)));
  FoundFile found{.path = match.found.value_or(""), .looked_in = folder};
  if (!match.alike.empty()) {
    found.why_not = alike_names(match.alike);
  } else if (!match.found) {
    found.why_not =
        "not among the files opened; open it together with the panel file, or open "
        "their folder";
    if (match.nearest) found.why_not += "; did you mean " + quoted_name(*match.nearest) + "?";
  }
  return found;
}

// A background among the files read, with the host's refusals.
std::vector<std::uint8_t> offered_background(const std::string& path) {
  const auto it = incoming.files.find(path);
  if (it == incoming.files.end()) throw HostError(path + ": not read by the page");
  if (it->second.size > MAX_BITMAP_FILE_BYTES) {
    throw HostError(too_long(path, MAX_BITMAP_FILE_BYTES, "a panel background"));
  }
  return std::move(it->second.bytes);
}

void open_panel(Page& pg, PanelWindow window, std::string text, const std::string& name) {
  pg.active.emplace(pg.session);
  pg.run.emplace(
      pg.platform,
      PanelSource{
          .path = name, .read_background = offered_background, .find_background = offered_file},
      std::move(window));
  pg.run->begin();
  pg.layout.emplace(*pg.run, std::move(text), name);
  pg.areas = find_areas(pg);
  // Every event the gauges send from now on is logged, and the variables kept in their
  // controls' range after the simulator's responses.
  pg.session.on_event = [&pg](const SentEvent& e, std::int32_t result) {
    pg.log.push_back({pg.frame, e.id, e.value, result});
    keep_in_range(pg.session.variables);
  };
}

// The notes of the file's lines outside the windows and those of the run, in line order, as the
// hosts print them.
void take_notes(Page& pg, std::vector<PanelNote> notes, const std::string& name) {
  if (pg.run) notes.insert(notes.end(), pg.run->notes().begin(), pg.run->notes().end());
  std::stable_sort(notes.begin(), notes.end(),
                   [](const PanelNote& a, const PanelNote& b) { return a.line < b.line; });
  for (const PanelNote& note : notes) pg.notes.push_back(noted(name, note));
}

// The last text handed to the page's script; it copies it at once.
const char* hand_over(std::string text) {
  static std::string handed;
  handed = std::move(text);
  return handed.c_str();
}

void stop(Page& pg, const HostError& e) {
  pg.error = e.what();
  pg.close();
}

// The panel drawn again where it changed, that change kept for the bytes to take.
const Image& draw(Page& pg) {
  const Image& picture = pg.run->draw();
  pg.unshown = joined(pg.unshown, pg.run->changed());
  return picture;
}

// The picture drawn last as the canvas's bytes at the zoom: only what changed is written again.
const std::uint32_t* shown(Page& pg) {
  return pg.bytes.show(pg.run->picture(), pg.zoom, std::exchange(pg.unshown, {}));
}

// One frame of every placement, then the panel drawn into RGBA bytes at the zoom.
const std::uint32_t* run_and_draw(Page& pg) {
  ++pg.frame;
  pg.run->frame();
  draw(pg);
  return shown(pg);
}

// A gauge the layout may add: a linked module's, at its own size.
struct Addable {
  std::string module;
  std::string gauge;
  int width, height;
};
const std::vector<Addable>& addable() {
  static const std::vector<Addable> all = [] {
    std::vector<Addable> gauges;
    const Platform linked = web::platform();
    for (const std::string& module : linked_module_names()) {
      const LoadedGauge g = open_gauge(linked, module);
      gauges.push_back({module, g.header->gauge_name, g.width, g.height});
    }
    return gauges;
  }();
  return all;
}

std::size_t placement_index(int i) {
  if (i < 0) throw HostError("no placement " + std::to_string(i));
  return static_cast<std::size_t>(i);
}

// A layout edit of the panel shown: "" when done (its click areas found again and its picture
// drawn again, for a paused panel), else why not. The panel runs on either way.
template <typename Edit>
const char* laid_out(Edit edit) {
  static std::string refused;
  if (page == nullptr || !page->layout || !page->error.empty()) return "no panel runs to lay out";
  try {
    edit(*page->layout);
    page->areas = find_areas(*page);
    draw(*page);
    return "";
  } catch (const HostError& e) {
    refused = e.what();
    return refused.c_str();
  }
}

// The placements a layout edit takes, as the script names them: "[2, 0, 5]", the first leading.
Chosen chosen_of(const char* json) {
  const nlohmann::json list = nlohmann::json::parse(json, nullptr, false);
  Chosen chosen;
  if (list.is_array()) {
    for (const nlohmann::json& i : list) {
      if (!i.is_number_unsigned()) break;
      chosen.push_back(i.get<std::size_t>());
    }
    if (chosen.size() == list.size()) return chosen;
  }
  throw HostError(std::string("no list of placements: ") + json);
}

// Gauge lines the script wrote into the engine's memory (pasted, or the section typed anew), as
// the panel file's text is.
std::string lines_text;

// The gauge lines of lines_text that the page can place, and the errors of the others as
// [{"line","error"}].
struct Placeable {
  std::vector<PanelGauge> lines;
  nlohmann::json errors = nlohmann::json::array();
};
Placeable placeable_lines() {
  Placeable placeable;
  for (ReadGaugeLine& read : read_gauge_lines(lines_text)) {
    if (read.gauge && std::none_of(addable().begin(), addable().end(), [&](const Addable& a) {
          return a.module == read.gauge->module && a.gauge == read.gauge->gauge;
        })) {
      read.error =
          read.gauge->module + "!" + read.gauge->gauge + ": not one of the gauges this page holds";
    }
    if (read.error.empty()) {
      placeable.lines.push_back(std::move(*read.gauge));
    } else {
      placeable.errors.push_back({{"line", read.line}, {"error", read.error}});
    }
  }
  return placeable;
}

// What the script reads of a paste or a typed section, names in whatever encoding.
const char* with_errors(nlohmann::json answer) {
  return hand_over(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::optional<std::pair<std::size_t, PIXPOINT>> at_point(int x, int y) {
  if (page == nullptr || !page->run || !page->error.empty()) return std::nullopt;
  return page->run->at({x, y});
}

}  // namespace
}  // namespace host::web

using namespace host;
using namespace host::web;

extern "C" {

// The gauges' version, as the release and panel_host name it.
const char* panel_version() {
  return PROJECT_VERSION;
}

// The most a panel file may hold: the script reads no larger file.
double panel_most_bytes() {
  return static_cast<double>(MAX_TEXT_FILE_BYTES);
}

// Where the script writes the `bytes` bytes of a panel file before panel_wanted and panel_open;
// null for more than panel_most_bytes() or more than the memory can hold. Forgets the files
// offered before.
char* panel_text(double bytes) {
  incoming = {};
  if (!(bytes >= 0) || bytes > static_cast<double>(MAX_TEXT_FILE_BYTES)) return nullptr;
  try {
    incoming.text.resize(static_cast<std::size_t>(bytes));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return incoming.text.data();
}

// A path of a file picked with the panel file panel_text took, as the script names it, for
// panel_wanted to find its window's background among them.
void panel_offer(const char* path) {
  incoming.offered.emplace_back(path);
}

// Which offered files the panel file needs beside it, as ["path"]: the background of the window
// that `window` names, chosen as panel_open chooses it. The panel file is the text panel_text
// took, `bytes` long; `name` is its path in the script's naming, the naming of the offered files'
// paths too. None when the file cannot be opened: panel_open says why.
const char* panel_wanted(const char* name, double bytes, const char* window) {
  read_incoming(name, bytes, window);
  nlohmann::json wanted = nlohmann::json::array();
  if (incoming.window && !incoming.window->background.empty()) {
    const FoundFile found = offered_file(folder_of(name), incoming.window->background);
    if (!found.path.empty()) wanted.push_back(found.path);
  }
  return hand_over(wanted.dump());
}

// The most bytes a background may hold.
double panel_most_file_bytes() {
  return static_cast<double>(MAX_BITMAP_FILE_BYTES);
}

// Where the script writes the `bytes` bytes of a file panel_wanted asked for; null for more than
// panel_most_file_bytes() (the file is then refused by its size) or more than the memory can
// hold.
std::uint8_t* panel_file(const char* path, double bytes) {
  if (!(bytes >= 0)) return nullptr;
  OfferedFile& file = incoming.files[path];
  file = {{}, static_cast<std::uint64_t>(std::min(bytes, 0x1p62))};
  if (file.size > MAX_BITMAP_FILE_BYTES) return nullptr;
  try {
    file.bytes.resize(file.size);
  } catch (const std::bad_alloc&) {
    incoming.files.erase(path);
    return nullptr;
  }
  return file.bytes.data();
}

// Opens the window that `window` names (chosen as panel_wanted chooses it) of the panel file
// panel_text took, `bytes` long, with the files offered; "" when it is drawn, else the error,
// naming the line. A file that cannot be read, or whose window has no size, is refused and the
// panel shown before runs on; a failure to place its gauges or background stops the new panel
// instead (panel_running tells).
const char* panel_open(const char* name, double bytes, const char* window) {
  static std::string refused;
  read_incoming(name, bytes, window);
  Incoming opened = std::move(incoming);
  incoming = {};
  if (opened.error.empty() && !opened.window->width && opened.window->background.empty()) {
    opened.error = no_size(name, *opened.window);
  }
  if (!opened.error.empty()) {
    refused = std::move(opened.error);
    return refused.c_str();
  }
  delete page;
  page = new Page;
  page->windows = std::move(opened.windows);
  page->window = opened.window->section;
  page->missing = std::move(opened.missing);
  // For the background, while the panel opens.
  incoming.offered = std::move(opened.offered);
  incoming.files = std::move(opened.files);
  try {
    open_panel(*page, std::move(*opened.window), std::move(opened.text), name);
    incoming = {};
    take_notes(*page, std::move(opened.notes), name);
    return "";
  } catch (const HostError& e) {
    incoming = {};
    take_notes(*page, std::move(opened.notes), name);
    stop(*page, e);
    return page->error.c_str();
  }
}

// Offers the files built into the page beside the sample panel (its background) with the panel
// file panel_text took: the sample opens on its background, laid out or not.
void panel_offer_sample_files() {
  for (const EmbeddedFile& file : embedded_files()) {
    incoming.offered.push_back(file.name);
    incoming.files[file.name] = {file.bytes, file.bytes.size()};
  }
}

const char* panel_open_sample(const char* window) {
  panel_text(static_cast<double>(std::strlen(SAMPLE_PANEL)));
  std::memcpy(incoming.text.data(), SAMPLE_PANEL, incoming.text.size());
  panel_offer_sample_files();
  return panel_open("sample_panel.cfg", static_cast<double>(incoming.text.size()), window);
}

// The windows of the panel file open, as its sections name them, the one shown, and why that is
// not the one asked for ("" when it is):
// {"windows":["Window00","Window01"],"open":"Window00","missing":"p.cfg: no [Window05] ..."}.
const char* panel_windows() {
  nlohmann::json windows = {{"windows", nlohmann::json::array()}, {"open", ""}, {"missing", ""}};
  if (page != nullptr) {
    windows = {{"windows", page->windows}, {"open", page->window}, {"missing", page->missing}};
  }
  return hand_over(windows.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// What opening the panel went on past, in line order: ["p.cfg:14: 'other!alt': ... drawn as a
// placeholder"], as the hosts print their notes.
const char* panel_notes() {
  const nlohmann::json notes = page != nullptr ? page->notes : std::vector<std::string>();
  return hand_over(notes.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The modules the panel open places, in the order first placed: ["zep_k_throttle", ...].
const char* panel_modules() {
  nlohmann::json names = nlohmann::json::array();
  if (page != nullptr && page->run) {
    for (const Placement& p : page->run->placements()) {
      if (p.gauge != nullptr &&
          std::find(names.begin(), names.end(), p.gauge->name) == names.end()) {
        names.push_back(p.gauge->name);
      }
    }
  }
  return hand_over(names.dump());
}

// 1 while a panel is drawn and takes clicks.
int panel_running() {
  return page != nullptr && page->error.empty() ? 1 : 0;
}

int panel_width() {
  return page != nullptr && page->run ? page->run->width() : 0;
}
int panel_height() {
  return page != nullptr && page->run ? page->run->height() : 0;
}
// The picture `up` times the panel (1 to 4), or with `down` (2 to 4) 1/down of it, each pixel
// then the mean of those it covers.
void panel_set_zoom(int up, int down) {
  if (page == nullptr) return;
  page->zoom = down > 1 ? Zoom{1, std::min(down, 4)} : Zoom{std::clamp(up, 1, 4), 1};
}
// The picture's size at the zoom.
int panel_picture_width() {
  return canvas_side(panel_width(), page != nullptr ? page->zoom : Zoom{});
}
int panel_picture_height() {
  return canvas_side(panel_height(), page != nullptr ? page->zoom : Zoom{});
}

// One frame; the RGBA bytes of the panel at the zoom, or null when a gauge stopped the panel
// (panel_error says why).
const std::uint32_t* panel_frame() {
  if (page == nullptr || !page->error.empty()) return nullptr;
  try {
    return run_and_draw(*page);
  } catch (const HostError& e) {
    stop(*page, e);
    return nullptr;
  }
}
// The last frame's picture at the zoom, drawn again without a frame (a paused panel zoomed).
const std::uint32_t* panel_picture() {
  if (page == nullptr || !page->error.empty()) return nullptr;
  return shown(*page);
}
// The canvas pixels the bytes changed in since the last call: x, y, width, height (no width or
// height: none), four ints at the address returned; the page puts only that part of the picture.
const int* panel_changed() {
  static int region[4];
  const ImageRect r = page != nullptr ? page->bytes.take_written() : ImageRect{};
  region[0] = static_cast<int>(r.x);
  region[1] = static_cast<int>(r.y);
  region[2] = static_cast<int>(r.width);
  region[3] = static_cast<int>(r.height);
  return region;
}
const char* panel_error() {
  return page != nullptr ? page->error.c_str() : "";
}
double panel_frame_number() {
  return page != nullptr ? static_cast<double>(page->frame) : 0;
}

void panel_set(std::uint32_t token, double value) {
  if (page != nullptr) page->session.variables.set(token, value);
}
double panel_get(std::uint32_t token) {
  return page != nullptr ? page->session.variables.read(token) : 0;
}
void panel_responses(int on) {
  if (page != nullptr) set_responses(page->session, on != 0);
}
// The event's next answer, after those queued before it.
void panel_queue_result(std::uint32_t event_id, std::int32_t result) {
  if (page != nullptr) page->session.results.queued[event_id].push_back(result);
}
void panel_clear_results() {
  if (page != nullptr) page->session.results = {};
}

// A left press at a panel point, and its release: through the host's mouse rules.
int panel_press(int x, int y) {
  const auto hit = at_point(x, y);
  if (!hit) return 0;
  try {
    return page->run->press(hit->first, hit->second) ? 1 : 0;
  } catch (const HostError& e) {
    stop(*page, e);
    return 0;
  }
}
void panel_release() {
  if (page == nullptr || !page->run) return;
  try {
    page->run->release();
  } catch (const HostError& e) {
    stop(*page, e);
  }
}

// The CSS cursor nearest to the one of the click area at the point.
const char* panel_cursor(int x, int y) {
  const auto hit = at_point(x, y);
  if (!hit || page->run->is_placeholder(hit->first)) return "default";
  switch (cursor_at(*page->run->placements()[hit->first].gauge, hit->second)) {
    case CURSOR_HAND:
      return "pointer";
    case CURSOR_UPARROW:
      return "n-resize";
    case CURSOR_DOWNARROW:
      return "s-resize";
    default:
      return "default";
  }
}

// [{"x","y","width","height","events":[{"id","name"}],"repeats","next":{"does","events"}}] in
// panel units: "repeats" while a press is held there, "next" (only where the next click follows
// its gauge's state) what the next click does now.
const char* panel_areas() {
  nlohmann::json all = nlohmann::json::array();
  if (page == nullptr || !page->run || !page->error.empty()) return hand_over(all.dump());
  const auto named = [](std::uint32_t id) {
    return nlohmann::json{{"id", id}, {"name", event_name(id)}};
  };
  try {
    for (const Area& a : page->areas) {
      nlohmann::json events = nlohmann::json::array();
      for (std::uint32_t id : a.events) events.push_back(named(id));
      nlohmann::json area = {
          {"x", a.x},         {"y", a.y},
          {"width", a.width}, {"height", a.height},
          {"events", events}, {"repeats", (a.rect->mouse_flags & MOUSE_DOWN_REPEAT) != 0}};
      if (const auto next = next_click(page->run->placements()[a.placement], *a.rect)) {
        nlohmann::json sends = nlohmann::json::array();
        for (const gauge_facts::Event& e : next->events) sends.push_back(named(e.id));
        area["next"] = {{"does", next->does}, {"events", sends}};
      }
      all.push_back(std::move(area));
    }
  } catch (const HostError& e) {
    stop(*page, e);
  }
  return hand_over(all.dump());
}

// A left press on click area `i` of panel_areas, as the keyboard gives one: on the area itself,
// whatever is drawn over it. Released by panel_release.
int panel_press_area(int i) {
  if (page == nullptr || !page->run || !page->error.empty() || i < 0 ||
      static_cast<std::size_t>(i) >= page->areas.size()) {
    return 0;
  }
  panel_release();  // a press the mouse still holds ends: one press at a time
  if (!page->error.empty()) return 0;
  const Area& a = page->areas[static_cast<std::size_t>(i)];
  const auto at = point_of(*page->run->placements()[a.placement].gauge, *a.rect);
  if (!at) return 0;
  try {
    return page->run->press(a.placement, *at) ? 1 : 0;
  } catch (const HostError& e) {
    stop(*page, e);
    return 0;
  }
}

// {"values":[[token, value]],"clicks":[[x, y]]}: what the README's picture sets, and the panel
// points it clicks after a frame, from the gauges' facts.
const char* panel_readme_state() {
  nlohmann::json values = nlohmann::json::array();
  for (const gauge_facts::Lit& l : facts::COCKPIT_LIT) values.push_back({l.token, l.value});
  nlohmann::json clicks = nlohmann::json::array();
  for (const facts::PanelClick& c : facts::COCKPIT_CLICKS) clicks.push_back({c.x, c.y});
  return hand_over(nlohmann::json{{"values", values}, {"clicks", clicks}}.dump());
}

// [{"gauge","token","label","low","high","positions":[...],"names":[...]}]
const char* panel_controls() {
  nlohmann::json all = nlohmann::json::array();
  for (const Control& c : controls()) {
    nlohmann::json names = nlohmann::json::array();
    for (std::string_view n : c.position_names) names.push_back(n);
    all.push_back({{"gauge", c.gauge},
                   {"token", c.token},
                   {"label", c.label},
                   {"low", c.low},
                   {"high", c.high},
                   {"positions", std::vector<double>(c.positions.begin(), c.positions.end())},
                   {"names", names}});
  }
  return hand_over(all.dump());
}

// How many events panel_take_events would hand over.
int panel_events_waiting() {
  return page != nullptr ? static_cast<int>(page->log.size()) : 0;
}

// The events sent since the last call: [{"frame","id","name","value","result"}].
const char* panel_take_events() {
  nlohmann::json all = nlohmann::json::array();
  if (page != nullptr) {
    for (const LoggedEvent& e : page->log) {
      all.push_back({{"frame", e.frame},
                     {"id", e.id},
                     {"name", event_name(e.id)},
                     {"value", e.value},
                     {"result", e.result}});
    }
    page->log.clear();
    page->session.events.sent.clear();
  }
  return hand_over(all.dump());
}

// The layout of the panel shown, in draw order: [{"module","gauge","x","y","width","height",
// "ownWidth","ownHeight","placeholder"}], the width and height as drawn, the own size a
// placeholder's square where the gauge cannot run here.
const char* panel_layout_placements() {
  nlohmann::json all = nlohmann::json::array();
  if (page != nullptr && page->layout && page->error.empty()) {
    for (std::size_t i = 0; i < page->run->placements().size(); ++i) {
      const PanelGauge& g = page->run->window().gauges[i];
      const Size own = page->run->own_size(i);
      const Size size = page->run->placed(i);
      all.push_back({{"module", g.module},
                     {"gauge", g.gauge},
                     {"x", g.x},
                     {"y", g.y},
                     {"width", size.width},
                     {"height", size.height},
                     {"ownWidth", own.width},
                     {"ownHeight", own.height},
                     {"placeholder", page->run->is_placeholder(i)}});
    }
  }
  // A module's name is the file's, in whatever encoding.
  return hand_over(all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The modules a placement may be added of: [{"module","gauge","width","height"}], every one the
// page links.
const char* panel_layout_modules() {
  nlohmann::json all = nlohmann::json::array();
  for (const Addable& a : addable()) {
    all.push_back(
        {{"module", a.module}, {"gauge", a.gauge}, {"width", a.width}, {"height", a.height}});
  }
  return hand_over(all.dump());
}

// The edits: "" when done, else why not. `continuing` joins the edit to the undo step before
// (a drag's moves); `aspect` 0 sizes freely, 1 keeps the gauge's aspect from the width, 2 from
// the height.
const char* panel_layout_move(int i, int x, int y, int continuing) {
  return laid_out([&](LayoutEdit& e) { e.move(placement_index(i), x, y, continuing != 0); });
}
const char* panel_layout_resize(int i, int width, int height, int aspect, int continuing) {
  return laid_out([&](LayoutEdit& e) {
    const Aspect kept = aspect == 1   ? Aspect::from_width
                        : aspect == 2 ? Aspect::from_height
                                      : Aspect::free;
    e.resize(placement_index(i), width, height, kept, continuing != 0);
  });
}
const char* panel_layout_own_size(int i) {
  return laid_out([&](LayoutEdit& e) { e.own_size(placement_index(i)); });
}
// A placement of a linked module on top at (x, y), its life begun.
const char* panel_layout_add(const char* module, int x, int y) {
  return laid_out([&](LayoutEdit& e) {
    for (const Addable& a : addable()) {
      if (a.module == module) {
        e.add(a.module, a.gauge, x, y);
        return;
      }
    }
    throw HostError(std::string(module) + ": not one of the modules this page holds");
  });
}
// Their lives end.
const char* panel_layout_remove(const char* chosen) {
  return laid_out([&](LayoutEdit& e) { e.remove(chosen_of(chosen)); });
}
// The chosen moved by (dx, dy) from where they stood when the move began (`continuing`: a drag's
// moves after its first).
const char* panel_layout_move_by(const char* chosen, int dx, int dy, int continuing) {
  return laid_out([&](LayoutEdit& e) { e.move_by(chosen_of(chosen), dx, dy, continuing != 0); });
}
const char* panel_layout_resize_by(const char* chosen, int dw, int dh) {
  return laid_out([&](LayoutEdit& e) { e.resize_by(chosen_of(chosen), dw, dh); });
}
// `by`: 0 left, 1 right, 2 top, 3 bottom, 4 centres across, 5 centres down.
const char* panel_layout_align(const char* chosen, int by) {
  return laid_out([&](LayoutEdit& e) {
    if (by < 0 || by > static_cast<int>(Align::centre_down)) throw HostError("no such alignment");
    e.align(chosen_of(chosen), static_cast<Align>(by));
  });
}
const char* panel_layout_distribute(const char* chosen, int across) {
  return laid_out([&](LayoutEdit& e) { e.distribute(chosen_of(chosen), across != 0); });
}
const char* panel_layout_match_size(const char* chosen) {
  return laid_out([&](LayoutEdit& e) { e.match_size(chosen_of(chosen)); });
}
const char* panel_layout_undo() {
  return laid_out([](LayoutEdit& e) {
    if (!e.undo()) throw HostError("nothing to undo");
  });
}
const char* panel_layout_redo() {
  return laid_out([](LayoutEdit& e) {
    if (!e.redo()) throw HostError("nothing to redo");
  });
}
// How many steps undo can take back, and redo do again.
int panel_layout_undos() {
  return page != nullptr && page->layout ? static_cast<int>(page->layout->steps()) : 0;
}
int panel_layout_redos() {
  return page != nullptr && page->layout ? static_cast<int>(page->layout->redos()) : 0;
}

// {"dx","dy","guides":[{"upright","at"}]}: the move by (dx, dy) of the box x, y, w, h (the chosen
// as they stood when it began) snapped onto the other placements' lines within `reach` and the
// grid of `pitch`, 0 for none.
const char* panel_layout_snap(const char* chosen, int x, int y, int width, int height, int dx,
                              int dy, int pitch, int reach) {
  nlohmann::json snapped = {{"dx", dx}, {"dy", dy}, {"guides", nlohmann::json::array()}};
  if (page == nullptr || !page->run || !page->error.empty()) return hand_over(snapped.dump());
  try {
    const Chosen moving = chosen_of(chosen);
    std::vector<Box> others;
    for (std::size_t i = 0; i < page->run->placements().size(); ++i) {
      if (std::find(moving.begin(), moving.end(), i) != moving.end()) continue;
      const PanelGauge& g = page->run->window().gauges[i];
      const Size size = page->run->placed(i);
      others.push_back({g.x, g.y, size.width, size.height});
    }
    const Snapped s = snap_move({x, y, width, height}, dx, dy, others, pitch, reach);
    snapped = {{"dx", s.dx}, {"dy", s.dy}, {"guides", nlohmann::json::array()}};
    for (const Guide& g : s.guides)
      snapped["guides"].push_back({{"upright", g.upright}, {"at", g.at}});
  } catch (const HostError&) {
    // Unsnapped.
  }
  return hand_over(snapped.dump());
}

// The gauge lines of the chosen as the file would write them, one a line: what a copy takes.
const char* panel_layout_lines(const char* chosen) {
  std::string lines;
  if (page != nullptr && page->run && page->error.empty()) {
    try {
      for (const std::size_t i : chosen_of(chosen)) {
        if (i < page->run->placements().size()) {
          lines += gauge_line(i, page->run->window().gauges[i]) + "\n";
        }
      }
    } catch (const HostError&) {
      lines.clear();
    }
  }
  // A module's name is the file's, in whatever encoding; the script reads it as UTF-8.
  return hand_over(std::move(lines));
}

// Where the script writes `bytes` bytes of gauge lines for panel_layout_paste or
// panel_layout_type; null for more than a panel file may hold.
char* panel_layout_text(double bytes) {
  lines_text.clear();
  if (!(bytes >= 0) || bytes > static_cast<double>(MAX_TEXT_FILE_BYTES)) return nullptr;
  try {
    lines_text.resize(static_cast<std::size_t>(bytes));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return lines_text.data();
}
// The gauge lines written placed on top: {"error","pasted":[index],"errors":[{"line","error"}]},
// "error" why none was placed ("" when they were), "errors" the lines that do not parse.
const char* panel_layout_paste() {
  const Placeable read = placeable_lines();
  nlohmann::json pasted = nlohmann::json::array();
  const char* error = !read.lines.empty()   ? laid_out([&](LayoutEdit& e) {
    for (const std::size_t i : e.paste(read.lines)) pasted.push_back(i);
  })
                        : read.errors.empty() ? "no gauge line to paste"
                                            : "no gauge line pasted parses";
  return with_errors({{"error", error}, {"pasted", pasted}, {"errors", read.errors}});
}
// The window's placements become the gauge lines written, once every one of them parses:
// {"error","errors":[{"line","error"}]}. `continuing` joins the step before (typing on).
const char* panel_layout_type(int continuing) {
  const Placeable read = placeable_lines();
  const char* error = !read.errors.empty() ? "" : laid_out([&](LayoutEdit& e) {
    e.take_lines(read.lines, continuing != 0);
  });
  return with_errors({{"error", error}, {"errors", read.errors}});
}

// The panel file as laid out, kept for panel_layout_bytes: "" when written, else why not. Its
// bytes are the file's own, in whatever encoding, so they cross as bytes, not as text.
const char* panel_layout_write() {
  static std::string refused;
  if (page == nullptr || !page->layout || !page->error.empty()) return "no panel runs to lay out";
  try {
    page->written = page->layout->written();
    return "";
  } catch (const HostError& e) {
    refused = e.what();
    return refused.c_str();
  }
}
// What panel_layout_write wrote: with `section` 0 the whole file, else the window's section
// from [WindowNN] to its last key; panel_layout_bytes tells how long.
const std::uint8_t* panel_layout_written(int section) {
  return reinterpret_cast<const std::uint8_t*>(
      page != nullptr ? (section != 0 ? page->written.section : page->written.file).data() : "");
}
double panel_layout_bytes(int section) {
  if (page == nullptr) return 0;
  return static_cast<double>((section != 0 ? page->written.section : page->written.file).size());
}

}  // extern "C"
