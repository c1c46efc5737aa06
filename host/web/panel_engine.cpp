// The engine of the panel page: one panel window of the linked gauges, driven frame by frame as
// the host drives it, with the simulator's side played by the page. The page's script only
// calls these functions and shows what they return.
#include <emscripten/emscripten.h>

#include <cstring>
#include <map>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "gauges/cockpit_lit.h"
#include "host/core/compositor.h"
#include "host/core/error.h"
#include "host/core/files.h"
#include "host/core/panel_file.h"
#include "host/core/panel_render.h"
#include "host/core/placement.h"
#include "host/core/records.h"
#include "host/web/canvas_bytes.h"
#include "host/web/linked_modules.h"
#include "host/web/next_click.h"
#include "host/web/simulator_side.h"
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
  PanelWindow window;
  PanelModules modules;
  std::vector<Placement> placements;
  std::vector<Area> areas;
  std::optional<std::size_t> pressed;  // the placement a press went to
  long long frame = 0;
  int zoom = 1;
  bool logging = false;
  std::vector<LoggedEvent> log;
  Image canvas;
  std::vector<Image> pictures;  // each placement's last frame, kept to be drawn into again
  std::vector<ScaledLayer> layers;
  CanvasBytes bytes;  // what the canvas shows
  std::string error;  // why the panel stopped

  ~Page() { close(); }
  void close() {
    try {
      for (Placement& p : placements) end_life(p);
      for (auto& [key, gauge] : modules) disconnect(*gauge, platform.shield);
    } catch (const HostError&) {
      // Closing a panel that failed: nothing more to report.
    }
    placements.clear();
    modules.clear();
    active.reset();
  }
};

Page* page = nullptr;

// The services every linked module gets: the host's, with each event's result logged and the
// variables kept in their controls' range after the simulator's responses.
std::int32_t GAUGE_CALL logged_trigger(std::uint32_t event_id, std::uint32_t value) noexcept {
  const std::int32_t result = host_panels()->trigger_key_event(event_id, value);
  if (page != nullptr && page->logging) {
    page->log.push_back({page->frame, event_id, value, result});
    keep_in_range(page->session.variables);
  }
  return result;
}
void GAUGE_CALL page_lookup(MODULE_VAR* var) noexcept {
  host_panels()->lookup_var(var);
}
PANELS page_panels = {logged_trigger, page_lookup};

Size placed(const Page& pg, std::size_t i) {
  const LoadedGauge& g = *pg.placements[i].gauge;
  return placed_size(pg.window.gauges[i], g.width, g.height);
}

// A point of a click area that its gauge's list gives to it, the centre if it can be: an earlier
// area may cover part of it. None for an area that takes no left press.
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
  for (std::size_t i = 0; i < pg.placements.size(); ++i) {
    Placement& p = pg.placements[i];
    const PanelGauge& at = pg.window.gauges[i];
    const Size size = placed(pg, i);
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

// The first window of a panel file, or why it cannot be drawn here.
PanelWindow window_of(const std::string& text, const std::string& name) {
  std::vector<PanelWindow> windows = parse_panel_file(text, name);
  if (windows.empty()) throw HostError(name + ": no [WindowNN] section");
  PanelWindow& window = windows.front();
  if (!window.width || !window.height) throw HostError(no_size(name, window));
  return std::move(window);
}

void open_panel(Page& pg, PanelWindow window, const std::string& name) {
  pg.window = std::move(window);
  pg.active.emplace(pg.session);
  load_gauges(pg.platform, name, pg.window, pg.modules, pg.placements);
  require_on_window(name, pg.window, pg.placements, *pg.window.width, *pg.window.height);
  for (auto& [key, gauge] : pg.modules) gauge->file.imports->panels.panels = &page_panels;
  for (Placement& p : pg.placements) begin_life(p);
  pg.areas = find_areas(pg);
  pg.canvas = Image(*pg.window.width, *pg.window.height);
  pg.logging = true;
}

// The text of the file being opened, written by the page's script into the engine's memory: a
// text handed over as an argument would cross on the stack, which holds far less than a panel
// file may.
std::string incoming;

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

// One frame of every placement, then the panel drawn into RGBA bytes at the zoom.
const std::uint32_t* run_and_draw(Page& pg) {
  ++pg.frame;
  for (Placement& p : pg.placements) run_frame(p);
  std::fill(pg.canvas.pixels.begin(), pg.canvas.pixels.end(), NOTHING);
  pg.pictures.resize(pg.placements.size());
  pg.layers.clear();
  for (std::size_t i = 0; i < pg.placements.size(); ++i) {
    const Placement& p = pg.placements[i];
    Image& picture = pg.pictures[i];
    if (picture.width != p.gauge->width || picture.height != p.gauge->height) {
      picture = Image(p.gauge->width, p.gauge->height);
    } else {
      std::fill(picture.pixels.begin(), picture.pixels.end(), NOTHING);
    }
    draw_onto(p, picture);  // as draw() does, without a new picture every frame
    const Size size = placed(pg, i);
    pg.layers.push_back(
        {&picture, pg.window.gauges[i].x, pg.window.gauges[i].y, size.width, size.height});
  }
  draw_layers(pg.canvas, pg.layers);
  return pg.bytes.show(pg.canvas, pg.zoom);
}

std::optional<std::pair<std::size_t, PIXPOINT>> at_point(int x, int y) {
  if (page == nullptr) return std::nullopt;
  return gauge_at(page->window, page->placements, {x, y});
}

}  // namespace
}  // namespace host::web

using namespace host;
using namespace host::web;

extern "C" {

// The most a panel file may hold: the script reads no larger file.
EMSCRIPTEN_KEEPALIVE double panel_most_bytes() {
  return static_cast<double>(MAX_TEXT_FILE_BYTES);
}

// Where the script writes the `bytes` bytes of a panel file before panel_open; null for more
// than panel_most_bytes() or more than the memory can hold.
EMSCRIPTEN_KEEPALIVE char* panel_text(double bytes) {
  std::string().swap(incoming);
  if (!(bytes >= 0) || bytes > static_cast<double>(MAX_TEXT_FILE_BYTES)) return nullptr;
  try {
    incoming.resize(static_cast<std::size_t>(bytes));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return incoming.data();
}

// Opens the first window of the panel file panel_text took, `bytes` long; "" when it is drawn,
// else the error, naming the line. A file of more than panel_most_bytes() is refused by its size,
// its text unread. A file that does not parse leaves the panel before it running; one whose
// gauges cannot be placed stops it (panel_running tells).
EMSCRIPTEN_KEEPALIVE const char* panel_open(const char* name, double bytes) {
  static std::string refused;
  const std::string text = std::move(incoming);
  std::string().swap(incoming);
  PanelWindow window;
  try {
    if (bytes > static_cast<double>(MAX_TEXT_FILE_BYTES) ||
        bytes != static_cast<double>(text.size())) {
      throw HostError(too_long(name, MAX_TEXT_FILE_BYTES, "a panel file"));
    }
    window = window_of(text, name);
  } catch (const HostError& e) {
    refused = e.what();
    return refused.c_str();
  } catch (const std::bad_alloc&) {
    refused = std::string(name) + ": out of memory; is the panel very large?";
    return refused.c_str();
  }
  delete page;
  page = new Page;
  try {
    open_panel(*page, std::move(window), name);
    return "";
  } catch (const HostError& e) {
    stop(*page, e);
    return page->error.c_str();
  }
}

EMSCRIPTEN_KEEPALIVE const char* panel_open_sample() {
  panel_text(static_cast<double>(std::strlen(SAMPLE_PANEL)));
  std::memcpy(incoming.data(), SAMPLE_PANEL, incoming.size());
  return panel_open("sample_panel.cfg", static_cast<double>(incoming.size()));
}

// 1 while a panel is drawn and takes clicks.
EMSCRIPTEN_KEEPALIVE int panel_running() {
  return page != nullptr && page->error.empty() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int panel_width() {
  return page != nullptr ? page->canvas.width : 0;
}
EMSCRIPTEN_KEEPALIVE int panel_height() {
  return page != nullptr ? page->canvas.height : 0;
}
EMSCRIPTEN_KEEPALIVE void panel_set_zoom(int zoom) {
  if (page != nullptr) page->zoom = std::clamp(zoom, 1, 4);
}

// One frame; the RGBA bytes of the panel at the zoom, or null when a gauge stopped the panel
// (panel_error says why).
EMSCRIPTEN_KEEPALIVE const std::uint32_t* panel_frame() {
  if (page == nullptr || !page->error.empty()) return nullptr;
  try {
    return run_and_draw(*page);
  } catch (const HostError& e) {
    stop(*page, e);
    return nullptr;
  }
}
// The last frame's picture at the zoom, drawn again without a frame (a paused panel zoomed).
EMSCRIPTEN_KEEPALIVE const std::uint32_t* panel_picture() {
  if (page == nullptr || !page->error.empty()) return nullptr;
  return page->bytes.show(page->canvas, page->zoom);
}
EMSCRIPTEN_KEEPALIVE const char* panel_error() {
  return page != nullptr ? page->error.c_str() : "";
}
EMSCRIPTEN_KEEPALIVE double panel_frame_number() {
  return page != nullptr ? static_cast<double>(page->frame) : 0;
}

EMSCRIPTEN_KEEPALIVE void panel_set(std::uint32_t token, double value) {
  if (page != nullptr) page->session.variables.set(token, value);
}
EMSCRIPTEN_KEEPALIVE double panel_get(std::uint32_t token) {
  return page != nullptr ? page->session.variables.read(token) : 0;
}
EMSCRIPTEN_KEEPALIVE void panel_responses(int on) {
  if (page != nullptr) set_responses(page->session, on != 0);
}
// The event's next answer, after those queued before it.
EMSCRIPTEN_KEEPALIVE void panel_queue_result(std::uint32_t event_id, std::int32_t result) {
  if (page != nullptr) page->session.results.queued[event_id].push_back(result);
}
EMSCRIPTEN_KEEPALIVE void panel_clear_results() {
  if (page != nullptr) page->session.results = {};
}

// A left press at a panel point, and its release: through the host's mouse rules.
EMSCRIPTEN_KEEPALIVE int panel_press(int x, int y) {
  const auto hit = at_point(x, y);
  if (!hit) return 0;
  try {
    page->pressed = hit->first;
    return press(page->placements[hit->first], hit->second) ? 1 : 0;
  } catch (const HostError& e) {
    stop(*page, e);
    return 0;
  }
}
EMSCRIPTEN_KEEPALIVE void panel_release() {
  if (page == nullptr || !page->pressed || *page->pressed >= page->placements.size()) return;
  release(page->placements[*page->pressed]);
  page->pressed.reset();
}

// The CSS cursor nearest to the one of the click area at the point.
EMSCRIPTEN_KEEPALIVE const char* panel_cursor(int x, int y) {
  const auto hit = at_point(x, y);
  if (!hit) return "default";
  switch (cursor_at(*page->placements[hit->first].gauge, hit->second)) {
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
EMSCRIPTEN_KEEPALIVE const char* panel_areas() {
  nlohmann::json all = nlohmann::json::array();
  if (page == nullptr || !page->error.empty()) return hand_over(all.dump());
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
      if (const auto next = next_click(page->placements[a.placement], *a.rect)) {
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
EMSCRIPTEN_KEEPALIVE int panel_press_area(int i) {
  if (page == nullptr || !page->error.empty() || i < 0 ||
      static_cast<std::size_t>(i) >= page->areas.size()) {
    return 0;
  }
  panel_release();  // a press the mouse still holds ends: one press at a time
  const Area& a = page->areas[static_cast<std::size_t>(i)];
  Placement& p = page->placements[a.placement];
  const auto at = point_of(*p.gauge, *a.rect);
  if (!at) return 0;
  try {
    page->pressed = a.placement;
    return press(p, *at) ? 1 : 0;
  } catch (const HostError& e) {
    stop(*page, e);
    return 0;
  }
}

// [[token, value]]: what the README's picture sets, from the gauges' facts.
EMSCRIPTEN_KEEPALIVE const char* panel_cockpit_values() {
  nlohmann::json all = nlohmann::json::array();
  for (const gauge_facts::Lit& l : facts::COCKPIT_LIT) all.push_back({l.token, l.value});
  return hand_over(all.dump());
}

// [{"gauge","token","label","low","high","positions":[...],"names":[...]}]
EMSCRIPTEN_KEEPALIVE const char* panel_controls() {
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
EMSCRIPTEN_KEEPALIVE int panel_events_waiting() {
  return page != nullptr ? static_cast<int>(page->log.size()) : 0;
}

// The events sent since the last call: [{"frame","id","name","value","result"}].
EMSCRIPTEN_KEEPALIVE const char* panel_take_events() {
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

}  // extern "C"
