/*
 * Turns a module's file into a ModuleFile without loading it: the path is checked, the bytes are
 * read and parsed, the load gate is asked, and the image is mapped and relocated before its
 * exported records are looked up. Each step relies on the one before it, and a failure at any of
 * them leaves as a HostError that begins with the path. Bitmap lookups work on the parsed resource
 * list, not on the mapped memory.
 */
#include "host/module/module_image.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "host/basics/error.h"
#include "host/basics/utf8_path.h"
#include "host/pe/load_gate.h"

namespace host {

BitmapBytes bitmap_not_found(bool elsewhere) {
  return {std::nullopt, elsewhere ? "present only in another language than 1033; mark it "
                                    "LANGUAGE 0x09, 0x01 in the .rc"
                                  : "not in the module's resources"};
}

BitmapBytes bitmap_in(const std::vector<pe::Resource>& resources, std::uint32_t id) {
  bool elsewhere = false;
  for (const pe::Resource& r : resources) {
    // Type 2 is RT_BITMAP. A match in another language is only remembered, since a later entry may
    // still hold the same id in 1033.
    if (r.type != 2 || r.id != id) continue;
    if (r.language == 1033) return {r.data, {}};
    elsewhere = true;
  }
  return bitmap_not_found(elsewhere);
}

std::vector<std::uint32_t> bitmap_ids_in(const std::vector<pe::Resource>& resources) {
  std::vector<std::uint32_t> ids;
  for (const pe::Resource& r : resources) {
    // An id present in several languages is listed once, where first seen. Language is not
    // checked, so bitmap_in may still find nothing for a listed id.
    if (r.type == 2 && std::find(ids.begin(), ids.end(), r.id) == ids.end()) ids.push_back(r.id);
  }
  return ids;
}

namespace {

// The exported record `name` in memory laid out as `image` at `base`, or null.
void* exported_record(const pe::Image& image, std::uint8_t* base, std::size_t size,
                      const char* name, std::size_t record_size) {
  for (const pe::Export& e : image.exports) {
    // The sum is made in 64 bits: an rva of 0xfffffff0 plus 32 would wrap to 0x10 in 32 bits and
    // pass the check.
    if (e.name == name && std::uint64_t{e.rva} + record_size <= size) return base + e.rva;
  }
  return nullptr;
}

}  // namespace

ModuleFile module_file_of(const pe::Image& image, std::uint8_t* base, std::size_t size,
                          std::shared_ptr<void> library, const std::string& path) {
  ModuleFile file;
  file.library = std::move(library);
  file.linkage = static_cast<GAUGESLINKAGE*>(
      exported_record(image, base, size, "Linkage", sizeof(GAUGESLINKAGE)));
  file.imports = static_cast<IMPORT_TABLE*>(
      exported_record(image, base, size, "ImportTable", sizeof(IMPORT_TABLE)));
  // Only Linkage is required; without an ImportTable, imports stays null.
  if (file.linkage == nullptr) {
    throw HostError(path + ": exports no Linkage record; it is a DLL but not a gauge module");
  }
  // Both lookups share this copy, so they still work after the caller's image is gone.
  auto resources = std::make_shared<const std::vector<pe::Resource>>(image.resources);
  file.bitmap = [resources](std::uint32_t id) { return bitmap_in(*resources, id); };
  file.bitmap_ids = [resources] { return bitmap_ids_in(*resources); };
  return file;
}

void require_module_file(const std::string& path) {
  std::error_code error;
  // Given an error code, status does not throw, so a missing path is reported by the HostError
  // below.
  const std::filesystem::file_status status = std::filesystem::status(utf8_path(path), error);
  if (!std::filesystem::exists(status)) throw HostError(path + ": no such file; check the path");
  if (std::filesystem::is_directory(status)) {
    throw HostError(path + ": is a folder; name the module's .gau file");
  }
}

void require_loadable(const std::string& path) {
  require_module_file(path);
  if (const std::optional<std::string> why = load_refusal(pe::read(path))) {
    throw HostError(path + ": " + *why);
  }
}

ModuleFile read_module_image(const std::string& path) {
  require_module_file(path);
  pe::FileBytes file_bytes = pe::read_bytes(path);
  if (!file_bytes.bytes) throw HostError(path + ": " + file_bytes.error);
  const std::vector<std::uint8_t>& bytes = *file_bytes.bytes;
  const pe::ReadResult read = pe::parse(bytes);
  // What the loader would not be given is not laid out here either.
  if (const std::optional<std::string> why = load_refusal(read)) {
    throw HostError(path + ": " + *why);
  }
  const pe::Image& image = *read.image;
  auto mapped = std::make_shared<pe::MappedImage>(pe::map_image(bytes, image));
  if (!mapped->ok()) throw HostError(path + ": cannot be read: " + mapped->error);
  // Relocation targets the low 32 bits of the buffer's address, and an empty text means success.
  const std::string relocated = pe::relocate(
      *mapped, image,
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(mapped->memory.data())));
  if (!relocated.empty()) throw HostError(path + ": cannot be read: " + relocated);
  // The mapping is also passed as the library, so the records' memory lives as long as the
  // ModuleFile holds it.
  return module_file_of(image, mapped->memory.data(), mapped->memory.size(), mapped, path);
}

}  // namespace host
