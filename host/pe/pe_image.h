// A read-only view of a 32-bit PE file: the parts a module check needs (sections, exports,
// imports, resources). Plain C++, no Windows calls, so it reads modules on any machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pe {

// What the reader takes at most: a hostile file is refused at these, never followed further.
inline constexpr std::uint64_t MAX_FILE_BYTES = 64u << 20;
inline constexpr std::uint32_t MAX_SECTIONS = 96;
inline constexpr std::uint32_t MAX_RESOURCE_ENTRIES = 8192;  // at every level together
inline constexpr std::uint64_t MAX_RESOURCE_BYTES = 64u << 20;
inline constexpr std::uint32_t MAX_IMPORTED_DLLS = 256;
inline constexpr std::uint32_t MAX_IMPORTS_PER_DLL = 4096;
inline constexpr std::uint32_t MAX_EXPORTS = 4096;
inline constexpr std::uint32_t MAX_RELOCATIONS = 1u << 20;
// The page the loaders protect sections by: a section alignment must be a multiple of it.
inline constexpr std::uint32_t PROTECTION_PAGE_BYTES = 4096;

struct Section {
  std::string name;
  std::uint32_t virtual_address = 0;
  std::uint32_t virtual_size = 0;
  std::uint32_t raw_offset = 0;
  std::uint32_t raw_size = 0;
  std::uint32_t characteristics = 0;
  bool executable() const { return (characteristics & 0x20000000u) != 0; }
  bool writable() const { return (characteristics & 0x80000000u) != 0; }
  bool readable() const { return (characteristics & 0x40000000u) != 0; }
  // Its extent in memory: the virtual size, or the raw size where that is 0.
  std::uint32_t mapped_size() const { return virtual_size != 0 ? virtual_size : raw_size; }
};

struct Export {
  std::uint32_t ordinal = 0;
  std::string name;  // empty when exported by ordinal only
  std::uint32_t rva = 0;
};

// One function a module imports: by name, or by ordinal when the name is empty.
struct ImportedFunction {
  std::string name;
  std::uint32_t ordinal = 0;
};
// The functions imported from one DLL, and the table of addresses the loader fills in.
struct ImportedDll {
  std::string name;
  std::uint32_t address_table = 0;  // its first slot; slot i is at address_table + 4 i
  std::vector<ImportedFunction> functions;
};

struct Resource {
  std::uint32_t type = 0;  // 2 bitmap, 16 version
  std::uint32_t id = 0;
  std::uint32_t language = 0;
  std::vector<std::uint8_t> data;
};

struct Image {
  std::uint16_t machine = 0;
  std::uint16_t characteristics = 0;
  std::uint16_t optional_magic = 0;
  std::uint32_t file_alignment = 0;
  std::uint32_t image_base = 0;       // where the linker laid it out
  std::uint32_t size_of_image = 0;    // its extent in memory
  std::uint32_t size_of_headers = 0;  // the headers' bytes, mapped at the image's start
  std::uint32_t entry_point = 0;      // 0: none
  std::uint32_t section_alignment = 0;
  bool relocations_stripped = false;
  // Every 32-bit address the base relocations name, each inside the image: what moving the
  // image changes, and nothing else.
  std::vector<std::uint32_t> relocation_sites;
  bool has_relocations = false;  // a base relocation directory, even with no site in it
  std::vector<Section> sections;
  std::string export_name;
  std::vector<Export> exports;
  std::vector<std::string> imported_dlls;  // regular and delay-loaded
  std::vector<ImportedDll> imports;        // regular only, as the loader binds them
  bool delay_imports = false;
  std::vector<Resource> resources;    // only id-named entries; see named_resources
  std::uint32_t named_resources = 0;  // entries named by string at any level
  std::uint64_t file_size = 0;
  std::uint32_t tls_directory = 0;  // its address, 0 when the image has none

  bool is_dll() const { return (characteristics & 0x2000u) != 0; }
  // The bytes of the file taken by resource sections, padding included; the rest is headers, code
  // and data.
  std::uint64_t resource_bytes() const;
  const Section* section_of(std::uint32_t rva) const;
  const Resource* find_resource(std::uint32_t type, std::uint32_t id) const;
};

// Reads and parses the file; the error names what is wrong with it, and the resource when one is
// at fault ("bitmap 0x1200: its data lies outside the module"). An image is refused whole for
// anything a loader could take two ways or follow out of bounds: sections that overlap each other
// or the headers or run past the image, a section alignment that is no page multiple, a section
// both writable and executable, an entry point outside the executable sections; tables and names
// of imports, exports and base relocations outside the file or the image, misaligned or
// unterminated; an export name table that is unsorted or names a record twice, a forwarded
// export; base relocations of other types than a 32-bit image's.
struct ReadResult {
  std::optional<Image> image;
  std::string error;
  // The headers and the section table were read: the error, if any, lies in a directory or a
  // resource of an image that is otherwise one.
  bool is_image = false;
};
// The file's bytes, at most MAX_FILE_BYTES of them; or none, and why.
struct FileBytes {
  std::optional<std::vector<std::uint8_t>> bytes;
  std::string error;
};
FileBytes read_bytes(const std::string& path);
ReadResult read(const std::string& path);
ReadResult parse(std::vector<std::uint8_t> bytes);

// The fixed part and the strings of a version resource (VS_VERSIONINFO).
struct VersionInfo {
  std::uint32_t file_version_ms = 0, file_version_ls = 0;
  std::uint32_t product_version_ms = 0, product_version_ls = 0;
  std::vector<std::pair<std::string, std::string>> strings;  // key, value (ASCII)
  std::optional<std::string> value_of(const std::string& key) const;
};
std::optional<VersionInfo> parse_version(const std::vector<std::uint8_t>& data);

}  // namespace pe
