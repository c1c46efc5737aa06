/*
 * Takes a gauge out of a module file and runs the module's life around it. open_gauge loads the
 * module, then read_records picks a header, walks its elements and mouse list and decodes each
 * bitmap they name once into art, which find_bitmap and require_drawable then consult. After that
 * connect hands the module the host's services and calls its init, disconnect calls its deinit,
 * and unload lets the library go last. The header, elements and linkage are pointers to the
 * module's own records, so they must not be followed once it is unloaded.
 */
#include "host/module/module.h"

#include "host/basics/error.h"
#include "host/basics/numbers.h"
#include "host/basics/text.h"
#include "host/drawing/dib.h"
#include "host/module/host_session.h"

namespace host {
namespace {

// The header a panel names, or else the only one, or the one named like the file; null with the
// reason in `problem` when there is none to take.
GAUGEHDR* take_gauge(const HeaderTable& table, const LoadedGauge& g, const std::string& wanted,
                     std::string& problem) {
  // Tested first: a table without its end is refused even when the wanted name is among the
  // headers read.
  if (!table.ended) {
    problem = "the gauge header table has no null end within " + std::to_string(MAX_GAUGE_HEADERS) +
              " entries; end it with a null pointer";
    return nullptr;
  }
  if (table.headers.empty()) {
    problem =
        "the gauge header table is empty; Linkage must name the gauge's GAUGEHDR before the null "
        "entry";
    return nullptr;
  }
  std::vector<std::string> names;
  for (GAUGEHDR* h : table.headers) {
    const std::string name = h->gauge_name != nullptr ? h->gauge_name : "";
    // With no wanted name, a lone header is taken whatever it is called, and among several the one
    // named like the file. A wanted name must match even when there is a single gauge. A null
    // gauge_name compares as empty.
    if (!wanted.empty() ? name == wanted : table.headers.size() == 1 || name == g.name) return h;
    names.push_back("\"" + name + "\"");
  }
  problem = wanted.empty()
                ? "holds several gauges (" + join(names, ", ") + ") and none is named \"" + g.name +
                      "\"; name the gauge as module!gauge"
                : "holds no gauge named \"" + printable(wanted) + "\" (it holds " +
                      join(names, ", ") + ")";
  return nullptr;
}

}  // namespace

Bitmap load_bitmap(const ModuleFile& file, std::uint32_t id) {
  Bitmap b;
  // A file without a bitmap function is treated like one that lacks the resource; the status then
  // stays at its default, missing.
  BitmapBytes found = file.bitmap ? file.bitmap(id) : BitmapBytes{};
  if (!found.bytes) {
    b.problem = found.note.empty() ? "not in the module's resources" : found.note;
    return b;
  }
  DibResult decoded = decode_dib(*found.bytes);
  if (!decoded.ok()) {
    b.status = BitmapStatus::unreadable;
    b.problem = decoded.error;
    return b;
  }
  b.status = BitmapStatus::present;
  b.bits_per_pixel = decoded.bits_per_pixel;
  b.sprite = make_sprite(std::move(decoded.image));
  return b;
}

std::string file_name_of(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string module_name(const std::string& path) {
  std::string name = file_name_of(path);
  const std::size_t dot = name.find_last_of('.');
  // A leading dot is no extension: ".gau" stays whole, while "a.b.gau" becomes "a.b".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// Collects problems instead of throwing, and reads on after a wrong id or version, so that a
// caller can report them all. file.linkage must not be null. The order of the tests matters, since
// open_gauge reports the first problem alone.
RecordsRead read_records(ModuleFile file, const std::string& path, const std::string& gauge_name) {
  RecordsRead r;
  LoadedGauge& g = r.gauge;
  g.path = path;
  g.name = module_name(path);
  g.file = std::move(file);
  const GAUGESLINKAGE& linkage = *g.file.linkage;
  if (linkage.module_id != GAUGE_MODULE_ID) {
    r.problems.push_back("Linkage names module id " + hex_text(linkage.module_id) +
                         ", not 0x13; this is not a gauge module of this host");
  }
  if (linkage.link_version != GAUGE_LINK_VERSION) {
    r.problems.push_back("Linkage names link version " + hex_text(linkage.link_version) +
                         ", not 0x800; rebuild the module against this host's interface");
  }
  r.table = read_header_table(linkage);
  std::string problem;
  g.header = take_gauge(r.table, g, gauge_name, problem);
  if (g.header == nullptr) {
    r.problems.push_back(problem);
    // The checks still look at what is there: the first header, if any.
    if (!r.table.headers.empty()) g.header = r.table.headers.front();
  }
  // Still null here means the table gave no header at all, so there is nothing further to walk.
  if (g.header == nullptr) return r;

  g.chain = walk_chain(*g.header);
  if (!g.chain.problem.empty()) {
    r.problems.push_back("cannot walk the element chain: " + g.chain.problem);
  }
  g.mouse = walk_mouse_list(g.header->mouse_rect);
  // A null mouse_rect is a gauge without a mouse list, not a fault in one.
  if (g.header->mouse_rect != nullptr && !g.mouse.ended) {
    r.problems.push_back("the mouse rectangle list has no end-of-list record within " +
                         std::to_string(MAX_MOUSE_RECTS) + " records");
  }
  for (ELEMENT_HEADER* e : g.chain.elements) {
    if (e->element_type == ELEMENT_TYPE_ICON && icon_record(*e).frame_count > MAX_ICON_FRAMES) {
      r.problems.push_back("an icon names " + std::to_string(icon_record(*e).frame_count) +
                           " frames; at most " + std::to_string(MAX_ICON_FRAMES) + " are drawn");
    }
    for (std::uint32_t id : bitmap_ids(*e)) {
      // Elements may share a bitmap id; the first fetch serves them all. Failed bitmaps are kept
      // as well, so that require_drawable can give the reason.
      if (!g.art.contains(id)) g.art.emplace(id, load_bitmap(g.file, id));
    }
  }
  // The size comes from the first element's own resource_id. Without a present bitmap there, width
  // and height stay 0, which require_drawable refuses.
  if (const Bitmap* root = g.chain.elements.empty()
                               ? nullptr
                               : find_bitmap(g, g.chain.elements.front()->resource_id);
      root != nullptr && root->status == BitmapStatus::present) {
    g.width = root->sprite.image.width;
    g.height = root->sprite.image.height;
  }
  return r;
}

LoadedGauge open_gauge(const Loader& platform, const std::string& path,
                       const std::string& gauge_name) {
  ModuleFile file = open_module_shielded(platform, path);
  RecordsRead r;
  // The records are the module's memory: a wild pointer in them faults like a callback would.
  call_module(platform.shield, path, "the walk of its records",
              [&] { r = read_records(std::move(file), path, gauge_name); });
  if (!r.problems.empty()) throw HostError(path + ": " + r.problems.front());
  // A member of a local is copied by a plain return; the move avoids copying every decoded bitmap.
  return std::move(r.gauge);
}

ModuleFile open_module_shielded(const Loader& platform, const std::string& path) {
  ModuleFile file;
  call_module(platform.shield, path, "DllMain at attach", [&] { file = platform.open(path); });
  return file;
}

void unload(ModuleFile& file, const std::string& path, const CallShield& shield) {
  // The reset below leaves library null, so a second unload does nothing.
  if (!file.library) return;
  call_module(shield, path, "DllMain at detach", [&] { file.library.reset(); });
  if (std::optional<std::string> breach = take_deferred_breach()) {
    throw HostError(path + ": " + *breach + "; the host stopped driving it");
  }
}

void unload(LoadedGauge& gauge, const CallShield& shield) {
  unload(gauge.file, gauge.path, shield);
}

const Bitmap* find_bitmap(const LoadedGauge& gauge, std::uint32_t id) {
  const auto it = gauge.art.find(id);
  return it == gauge.art.end() ? nullptr : &it->second;
}

void require_drawable(const LoadedGauge& gauge) {
  for (std::size_t i = 0; i < gauge.chain.elements.size(); ++i) {
    const ELEMENT_HEADER& e = *gauge.chain.elements[i];
    const std::vector<std::uint32_t> ids = bitmap_ids(e);
    bool any_present = false;
    for (std::uint32_t id : ids) {
      const Bitmap* b = find_bitmap(gauge, id);
      if (b == nullptr) continue;
      // One undecodable bitmap fails the gauge even if the element's other frames are present.
      if (b->status == BitmapStatus::unreadable) {
        throw HostError(gauge.path + ": bitmap " + std::to_string(id) + " of " +
                        describe_element(i + 1, e) + " cannot be decoded: " + b->problem);
      }
      any_present = any_present || b->status == BitmapStatus::present;
    }
    // An icon with ids 10, 11 and 12 passes if 11 alone is present. If none is, the first id's
    // problem stands for the element; an element that names no ids gets the general text.
    if (!any_present) {
      const Bitmap* b = ids.empty() ? nullptr : find_bitmap(gauge, ids.front());
      throw HostError(gauge.path + ": bitmap " + std::to_string(e.resource_id) + " of " +
                      describe_element(i + 1, e) + " is missing (" +
                      (b != nullptr ? b->problem : std::string("no bitmap to draw")) +
                      "); add it to the module's resources as a bitmap, language 1033");
    }
  }
  // The loop above can pass and still leave no size: a root icon whose frame 0 is missing but
  // frame 1 is present, or a chain with no elements.
  if (gauge.width == 0) {
    throw HostError(gauge.path +
                    ": the root element has no bitmap of its own to set the "
                    "gauge's size; make the root a static image");
  }
}

void connect(LoadedGauge& gauge, const CallShield& shield) {
  IMPORT_ENTRY* entry =
      gauge.file.imports != nullptr ? find_panels_entry(*gauge.file.imports) : nullptr;
  if (entry == nullptr) {
    throw HostError(gauge.path +
                    ": ImportTable has no entry with id 0x0F for the PANELS "
                    "services; the module could not call the host");
  }
  // Written before init is called, because init may already use the services.
  entry->panels = host_panels();
  if (PMODULE_INIT init = gauge.file.linkage->module_init; init != nullptr) {
    call_module(shield, gauge.path, "module init", [init] { call_init(init); });
  }
  // Reached only when init returned or there is none; if the call throws, connected stays false
  // and disconnect skips deinit.
  gauge.connected = true;
}

void disconnect(LoadedGauge& gauge, const CallShield& shield) {
  if (!gauge.connected) return;
  // Cleared before the call, so that a deinit that throws is not called again by a later
  // disconnect.
  gauge.connected = false;
  if (PMODULE_INIT deinit = gauge.file.linkage->module_deinit; deinit != nullptr) {
    call_module(shield, gauge.path, "module deinit", [deinit] { call_init(deinit); });
  }
}

}  // namespace host
