// A gauge module as the host holds it: the records found in the file, the gauge taken from it and
// its bitmaps, decoded once. The platform opens the file and hands over raw records and resource
// bytes; everything after that is portable.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/host_interface.h"
#include "host/drawing/sprite.h"
#include "host/files/file_names.h"
#include "host/module/module_call.h"
#include "host/module/records.h"

namespace host {

struct BitmapBytes {
  std::optional<std::vector<std::uint8_t>> bytes;  // the resource as stored: a packed DIB
  std::string note;                                // why it is missing, when it is known
};

// A stretch of a loaded module's memory.
struct MemorySpan {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

// What the platform found in a module file.
struct ModuleFile {
  std::shared_ptr<void> library;  // keeps the module loaded while anything holds it
  GAUGESLINKAGE* linkage = nullptr;
  IMPORT_TABLE* imports = nullptr;
  std::function<BitmapBytes(std::uint32_t id)> bitmap;     // RT_BITMAP, language 1033
  std::function<std::vector<std::uint32_t>()> bitmap_ids;  // every bitmap resource it carries
  // The module's writable memory (its static data), so that the checks can see whether a call
  // changed module state. Null where the platform cannot find it.
  std::function<std::vector<MemorySpan>()> writable_memory;
};

// What drawing needs of the platform: opening a module, and the shield its calls go through.
struct Loader {
  // Opens the module; throws HostError when the file is missing, no module or exports no Linkage.
  std::function<ModuleFile(const std::string& path)> open;
  CallShield shield;
  // Reads the module's records and bitmaps from the file without loading it, so that none of its
  // code runs (its functions cannot be called). Null where `open` runs no module code either, as
  // for a module linked into the program; `open` is then used instead.
  std::function<ModuleFile(const std::string& path)> read;
  // Where a panel's module "name.gau" is in a folder, as `open` takes it. Null: find_file.
  FileFinder find;
};

enum class BitmapStatus { present, missing, unreadable };

struct Bitmap {
  BitmapStatus status = BitmapStatus::missing;
  Sprite sprite;
  int bits_per_pixel = 0;
  std::string problem;  // for missing or unreadable: what a designer should know
};

struct LoadedGauge {
  std::string path;  // as given
  std::string name;  // the file name without folder and extension
  ModuleFile file;
  GAUGEHDR* header = nullptr;
  ChainWalk chain;
  MouseWalk mouse;
  std::map<std::uint32_t, Bitmap> art;  // every bitmap the elements name
  int width = 0;                        // the gauge's extent: the root background's size
  int height = 0;
  bool connected = false;  // PANELS written and module init called
};

// "dir/zep_k_throttle.gau" -> "zep_k_throttle.gau"
std::string file_name_of(const std::string& path);
// "dir/zep_k_throttle.gau" -> "zep_k_throttle"
std::string module_name(const std::string& path);

// The records of an opened module as far as they can be read, and what stops the host from
// drawing the gauge, in the order found, each without the path: a wrong module id or link
// version, no gauge to take (then the first header, if any, is still read), a chain or mouse list
// that cannot be walked. Calls nothing in the module; a wild pointer in the records faults, so
// read them under the shield.
struct RecordsRead {
  LoadedGauge gauge;
  HeaderTable table;
  std::vector<std::string> problems;
};
RecordsRead read_records(ModuleFile file, const std::string& path,
                         const std::string& gauge_name = {});

// Opens the module and takes the gauge named `gauge_name` (empty: the only one, or the one named
// like the file). Throws HostError on a wrong module id or link version, an empty header table,
// no such gauge, or a chain or mouse list that cannot be walked. Bitmaps that are missing or do
// not decode are recorded in `art`; require_drawable() decides whether that matters.
LoadedGauge open_gauge(const Loader& platform, const std::string& path,
                       const std::string& gauge_name = {});
// The module loaded through the platform under the shield and its time limit: the loader calls
// the module's DllMain, whose fault or hang is reported as one in "DllMain at attach".
ModuleFile open_module_shielded(const Loader& platform, const std::string& path);
// Lets go of the module, under the shield: the last release calls its DllMain ("DllMain at
// detach"). Throws HostError when that faults, hangs or breaks the calling convention.
void unload(ModuleFile& file, const std::string& path, const CallShield& shield);
void unload(LoadedGauge& gauge, const CallShield& shield);

// Drawing needs the root's bitmap (it sets the extent), every static image's and slider's
// bitmap, and at least one frame of every icon; no bitmap may be undecodable. A frame without a
// bitmap beside others only draws nothing. Throws HostError naming the first that fails.
void require_drawable(const LoadedGauge& gauge);

// Writes our PANELS into the ImportTable entry 0x0F, then calls the module's init. Before this
// nothing in the module has been called.
void connect(LoadedGauge& gauge, const CallShield& shield);
// Calls the module's deinit, once, if connect() called its init.
void disconnect(LoadedGauge& gauge, const CallShield& shield);

// Fetches and decodes one bitmap of the module.
Bitmap load_bitmap(const ModuleFile& file, std::uint32_t id);

const Bitmap* find_bitmap(const LoadedGauge& gauge, std::uint32_t id);

}  // namespace host
