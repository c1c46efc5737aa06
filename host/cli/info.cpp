/*
 * Prints what a module's records hold, section by section: linkage, gauge header, elements, mouse
 * rectangles and bitmaps. All the reading is done first and either yields one gauge or throws, so
 * a module that cannot be read leaves no half-written listing. The printing functions then walk
 * that gauge in turn and write to the same stream, which makes the order of the calls the order of
 * the output.
 */
#include <iomanip>
#include <sstream>

#include "host/basics/numbers.h"
#include "host/cli/commands.h"
#include "host/module/module_call.h"
#include "host/module/records.h"

namespace host::cli {
namespace {

std::string at(PIXPOINT p) {
  std::ostringstream s;
  s << "(" << p.x << ", " << p.y << ")";
  return s.str();
}

std::string token(const MODULE_VAR& v) {
  // Id 0 marks a variable that is not used, so it is not printed as a number.
  return v.id == 0 ? "none" : std::to_string(v.id);
}

std::string number(double v) {
  std::ostringstream s;
  // 17 significant digits are enough to give back the exact double, at the price of showing 0.1 as
  // 0.10000000000000001.
  s << std::setprecision(17) << v;
  return s.str();
}

void elements(const LoadedGauge& g, std::ostream& out) {
  out << "elements (drawing order, root first)\n";
  for (std::size_t i = 0; i < g.chain.elements.size(); ++i) {
    ELEMENT_HEADER& e = *g.chain.elements[i];
    // setw holds for one item only, but std::left stays set on the stream, so std::right has to
    // restore it before the next row's number.
    out << std::setw(4) << i + 1 << "  " << std::left << std::setw(12)
        << element_kind_name(e.element_type) << std::right << "  resource " << e.resource_id
        << "  at " << at(e.position) << "  flags " << hex_text(e.image_flags);
    // The type is tested before the record is taken as an icon or a slider, as each has fields the
    // common header lacks. Other kinds print only the common columns.
    if (e.element_type == ELEMENT_TYPE_ICON) {
      const ELEMENT_ICON& icon = icon_record(e);
      out << "  token " << token(icon.source_var) << "  frames " << icon.frame_count;
    } else if (e.element_type == ELEMENT_TYPE_SLIDER) {
      const ELEMENT_SLIDER& s = slider_record(e);
      out << "  x token " << token(s.source_var_x) << " scale " << number(s.scale_x) << "  y token "
          << token(s.source_var_y) << " scale " << number(s.scale_y);
    }
    // Counts up to the first null entry, and to MAX_CHILDREN at most, so a list without its end
    // mark still stops. The tests run left to right: the bound is checked before the entry is
    // read, and a null list counts as 0.
    const std::size_t children = [&] {
      std::size_t n = 0;
      while (e.child_list != nullptr && n < MAX_CHILDREN && e.child_list[n] != nullptr) ++n;
      return n;
    }();
    out << "  children " << children << "\n";
  }
}

void mouse(const LoadedGauge& g, std::ostream& out) {
  out << "mouse rectangles\n";
  // Tells a header without a list from a list without records, which prints the heading alone.
  if (g.header->mouse_rect == nullptr) out << "  none: the header names no list\n";
  for (std::size_t i = 0; i < g.mouse.records.size(); ++i) {
    const MOUSERECT& r = *g.mouse.records[i];
    out << std::setw(4) << i + 1 << "  " << mouse_kind_name(r.rect_type);
    if (r.rect_type == MOUSE_RECT_CHILD) {
      const PIXRECT& b = r.relative_box;
      out << "  box " << at({b.x, b.y}) << " " << b.width << " x " << b.height << "  cursor "
          << cursor_name(r.cursor) << "  flags " << hex_text(r.mouse_flags);
      if ((r.mouse_flags & MOUSE_DOWN_REPEAT) != 0) out << " (repeats while held)";
      out << (r.mouse_function != nullptr ? "" : "  no click function");
    }
    out << "\n";
  }
}

void bitmaps(const LoadedGauge& g, std::ostream& out) {
  out << "bitmaps (RT_BITMAP, language 1033)\n";
  for (const auto& [id, b] : g.art) {
    out << "  " << id << "  ";
    switch (b.status) {
      case BitmapStatus::present:
        out << "found  " << b.sprite.image.width << " x " << b.sprite.image.height << ", "
            << b.bits_per_pixel << " bpp";
        break;
      case BitmapStatus::missing:
        out << "missing  " << b.problem << "; draws nothing";
        break;
      case BitmapStatus::unreadable:
        out << "unreadable  " << b.problem;
        break;
    }
    out << "\n";
  }
  if (g.file.bitmap_ids) {
    std::string unused;
    for (std::uint32_t id : g.file.bitmap_ids()) {
      // Each id brings its own leading space: with bitmaps 1, 2 and 3 in the file and 1 and 3
      // drawn, the text is " 2".
      if (!g.art.contains(id)) unused.append(" ").append(std::to_string(id));
    }
    if (!unused.empty()) out << "  not drawn by any element:" << unused << "\n";
  }
}

// Reads the module from its file without loading it, since loading would run its start-up code.
// A pointer in its records that leads outside the copy makes the host's own reading fault; the
// reading runs under the shield, and the error then says that none of the module's code ran. An
// exception must not cross the shield's frame, so one is caught inside and rethrown after it.
LoadedGauge read_gauge(const Platform& platform, const std::string& path) {
  // The shield passes a single pointer to the function it runs, so the input, the result and a
  // caught exception all travel in this struct. The file is obtained here, before the shield is
  // entered.
  struct Reading {
    ModuleFile file;
    const std::string& path;
    RecordsRead records;
    std::exception_ptr error;
  } reading{platform.read ? platform.read(path) : platform.open(path), path, {}, nullptr};
  auto read = [](void* arg) {
    auto* r = static_cast<Reading*>(arg);
    try {
      r->records = read_records(std::move(r->file), r->path);
    } catch (...) {
      r->error = std::current_exception();
    }
  };
  std::string fault;
  // The three outcomes are tested in this order because a fault or an exception leaves `records`
  // unfilled, and its empty problem list would then pass for success.
  if (!platform.shield.run(read, &reading, &fault)) {
    throw HostError(path + ": its records point outside the module (reading them: " + fault +
                    "); none of its code ran");
  }
  if (reading.error) std::rethrow_exception(reading.error);
  if (!reading.records.problems.empty())
    throw HostError(path + ": " + reading.records.problems.front());
  // A member of a local object is not moved by itself on return, so without std::move the gauge
  // would be copied.
  return std::move(reading.records.gauge);
}

}  // namespace

int info(const Options& options, const Platform& platform, std::ostream& out) {
  const LoadedGauge g = read_gauge(platform, options.positional[0]);
  const GAUGESLINKAGE& l = *g.file.linkage;
  const GAUGEHDR& h = *g.header;
  out << "module " << g.path << "\n";
  out << "linkage  module id " << hex_text(l.module_id) << ", link version "
      << hex_text(l.link_version) << ", " << read_header_table(l).headers.size()
      << " gauge header(s)\n";
  // A null name is replaced by an empty one, as streaming a null character pointer is undefined.
  out << "gauge \"" << (h.gauge_name != nullptr ? h.gauge_name : "") << "\"  header version "
      << h.header_version << ", default size " << h.default_size_mm << " mm, service callback "
      << (h.gauge_callback != nullptr ? "set" : "none") << "\n";
  if (g.width > 0) out << "size " << g.width << " x " << g.height << " (the root's bitmap)\n";
  elements(g, out);
  mouse(g, out);
  bitmaps(g, out);
  return 0;
}

}  // namespace host::cli
