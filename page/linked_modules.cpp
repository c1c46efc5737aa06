/*
 * Serves modules from a table of records compiled into the program instead of loading files.
 * linked_gauges.inc is read twice, first to declare each gauge's two records and then to fill the
 * table. platform hands out find, which turns a panel's module name into a path, and open, which
 * turns a path into a ModuleFile whose bitmap functions search the embedded art when called.
 */
#include "page/linked_modules.h"

#include "host/basics/error.h"
#include "host/basics/text.h"
#include "host/files/files.h"
#include "page/embedded_art.h"

// Each gauge's exported records, renamed after the gauge when it was compiled.
#define LINKED_GAUGE(name)                 \
  extern "C" GAUGESLINKAGE name##_Linkage; \
  extern "C" IMPORT_TABLE name##_ImportTable;
#include "linked_gauges.inc"
#undef LINKED_GAUGE

namespace host::web {
namespace {

struct LinkedModule {
  const char* name;
  GAUGESLINKAGE* linkage;
  IMPORT_TABLE* imports;
};

// Holds only addresses, so constinit can require the table to be filled before any dynamic
// initialiser runs.
constinit const LinkedModule linked[] = {
#define LINKED_GAUGE(name) {#name, &name##_Linkage, &name##_ImportTable},
#include "linked_gauges.inc"
#undef LINKED_GAUGE
};

// A bitmap resource is the BMP file without its 14-byte file header: a packed DIB.
constexpr std::size_t BMP_FILE_HEADER = 14;

BitmapBytes bitmap(const std::string& module, std::uint32_t id) {
  for (const EmbeddedBitmap& b : embedded_art()) {
    // A file of 14 bytes or fewer has nothing after its header and counts as absent; one of 100
    // bytes yields 86.
    if (b.module == module && b.id == id && b.bytes.size() > BMP_FILE_HEADER) {
      return {std::vector<std::uint8_t>(b.bytes.begin() + BMP_FILE_HEADER, b.bytes.end()), {}};
    }
  }
  return {std::nullopt, "not in the module's resources"};
}

std::vector<std::uint32_t> bitmap_ids(const std::string& module) {
  std::vector<std::uint32_t> ids;
  for (const EmbeddedBitmap& b : embedded_art()) {
    if (b.module == module) ids.push_back(b.id);
  }
  return ids;
}

std::string held_names() {
  std::string names;
  for (const LinkedModule& m : linked) names += std::string(names.empty() ? "" : ", ") + m.name;
  return names;
}

// A panel's module found among those linked in, its name as Windows compares names.
FoundFile find(const std::string& folder, std::string_view name) {
  std::vector<std::string> files;
  for (const LinkedModule& m : linked) files.push_back(std::string(m.name) + ".gau");
  const NameMatch match = match_name(files, file_name_of(std::string(name)));
  FoundFile found;
  found.looked_in = folder;
  if (match.found) {
    found.path = relative_to(folder, *match.found);
  } else {
    found.why_not =
        quoted_name(name) + " is not one of the modules this page holds (" + held_names() + ")";
    if (match.nearest) found.why_not += "; did you mean " + quoted_name(*match.nearest) + "?";
  }
  return found;
}

ModuleFile open(const std::string& path) {
  const std::string name = module_name(path);
  for (const LinkedModule& m : linked) {
    // The spelling must match exactly here, case included, unlike in find.
    if (name != m.name) continue;
    ModuleFile file;
    // These point at the program's single copy of the records, so every opening of a module shares
    // their state.
    file.linkage = m.linkage;
    file.imports = m.imports;
    // Captures the name by value, because the function outlives this call.
    file.bitmap = [name](std::uint32_t id) { return bitmap(name, id); };
    file.bitmap_ids = [name] { return bitmap_ids(name); };
    return file;
  }
  throw HostError(path + ": not one of the modules this page holds (" + held_names() + ")");
}

}  // namespace

std::vector<std::string> linked_module_names() {
  std::vector<std::string> names;
  for (const LinkedModule& m : linked) names.emplace_back(m.name);
  return names;
}

Platform platform() {
  Platform p;
  p.open = open;
  p.shield = unshielded();
  p.find = find;
  return p;
}

}  // namespace host::web
