/*
 * Turns the bytes of a PE32 file into a pe::Image, and the data of a version resource into version
 * numbers and strings. read() goes through read_bytes() to parse(), where a Parser reads the
 * headers and the section table first, because the export, import and resource directories can be
 * found in the file only through the sections. Reads out of range give zero and clear a shared
 * flag, so several fields are read in a row and the flag is tested afterwards. The first failure
 * ends the parse with a message and no image. parse_version() works separately, on the data of one
 * resource.
 */
#include "host/core/pe_image.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <tuple>

#include "host/core/utf8_path.h"

namespace pe {
namespace {

// Bounds-checked little-endian reads: a truncated or hostile file gives an error, not a crash.
struct Bytes {
  // A reference, so the vector must outlive the reader; parse() holds it as its own parameter
  // until it returns.
  const std::vector<std::uint8_t>& data;
  // Once false it stays false, since no read sets it back: one test covers all the reads before
  // it.
  bool ok = true;

  // The last byte goes in first and is shifted up by the others: 50 45 00 00 becomes 0x00004550,
  // the value headers() expects as the PE signature. The offset is 64-bit so that adding the width
  // to one near 4 GiB does not wrap past the bounds test.
  std::uint32_t u(std::uint64_t at, int width) {
    if (at + static_cast<std::uint64_t>(width) > data.size()) {
      ok = false;
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | data[at + static_cast<std::uint64_t>(i)];
    return v;
  }
  std::uint16_t u16(std::uint64_t at) { return static_cast<std::uint16_t>(u(at, 2)); }
  std::uint32_t u32(std::uint64_t at) { return u(at, 4); }
  std::string c_string(std::uint64_t at) {
    std::string s;
    // A string longer than 4096 characters is cut there without an error; one that reaches the end
    // of the file without a zero clears ok.
    while (at < data.size() && data[at] != 0 && s.size() < 4096)
      s.push_back(static_cast<char>(data[at++]));
    if (at >= data.size()) ok = false;
    return s;
  }
};

// "bitmap 0x0064", as far as the walk has got: the type, then the id, then the language.
std::string resource_name(const Resource& r, int level) {
  // Four digits are enough, because walk() masks every id to 16 bits: 0x64 gives "0x0064".
  auto hex = [](std::uint32_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string s = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) s += digits[(v >> shift) & 0xF];
    return s;
  };
  if (level == 0) return "the resource directory";
  std::string name = r.type == 2 ? "bitmap"
                     : r.type == 16
                         ? "version resource"
                         : std::string("resource of type ").append(std::to_string(r.type));
  if (level == 1) return name + "s";
  name.append(" ").append(hex(r.id));
  return level == 2 ? name : name + " language " + std::to_string(r.language);
}

// The state of one parse. A step returns true to go on, or false through fail() with the reason in
// error; parse() then drops whatever image holds by that time.
struct Parser {
  Bytes in;
  Image image;
  std::string error;
  bool is_image = false;

  // Turns an address in the image into a file offset. With virtual_address 0x1000, virtual_size
  // 0x800, raw_size 0x200 and raw_offset 0x400, rva 0x1010 gives 0x410, while 0x1300 gives
  // nullopt: the section covers it but the file stores no bytes for it. The result is not compared
  // with the file's size; the reads in Bytes do that.
  std::optional<std::uint32_t> offset_of(std::uint32_t rva) const {
    for (const Section& s : image.sections) {
      const std::uint32_t span = std::max(s.virtual_size, s.raw_size);
      // Comparing the difference with the span avoids the sum virtual_address + span, which could
      // wrap past 32 bits.
      if (rva >= s.virtual_address && rva - s.virtual_address < span) {
        const std::uint32_t within = rva - s.virtual_address;
        if (within >= s.raw_size) return std::nullopt;
        return s.raw_offset + within;
      }
    }
    return std::nullopt;
  }

  bool fail(std::string why) {
    error = std::move(why);
    return false;
  }

  bool headers() {
    if (in.u16(0) != 0x5A4D) return fail("no MZ header: not a PE file");
    const std::uint32_t pe_at = in.u32(0x3C);
    // An offset beyond the file reads as 0 here and so fails the comparison, which reports it as a
    // missing signature.
    if (!in.ok || in.u32(pe_at) != 0x00004550) return fail("no PE signature");
    image.machine = in.u16(pe_at + 4);
    const std::uint16_t section_count = in.u16(pe_at + 6);
    const std::uint16_t optional_size = in.u16(pe_at + 20);
    image.characteristics = in.u16(pe_at + 22);
    const std::uint32_t opt = pe_at + 24;
    image.optional_magic = in.u16(opt);
    image.file_alignment = in.u32(opt + 36);
    image.image_base = in.u32(opt + 28);
    image.size_of_image = in.u32(opt + 56);
    image.size_of_headers = in.u32(opt + 60);
    // Tested before the magic, so that a zero read from a short file is reported as truncation and
    // not as the wrong kind of image.
    if (!in.ok) return fail("truncated PE headers");
    if (image.optional_magic != 0x10B) return fail("not a 32-bit (PE32) image");
    if (section_count > MAX_SECTIONS) {
      return fail(std::to_string(section_count) + " sections, more than " +
                  std::to_string(MAX_SECTIONS));
    }
    // The section table starts where the optional header ends, and the file itself states how long
    // that header is.
    const std::uint32_t table = opt + optional_size;
    for (std::uint16_t i = 0; i < section_count; ++i) {
      const std::uint32_t at = table + 40u * i;
      Section s;
      // A name that fills all eight bytes has no zero after it, so the count must end the loop
      // too.
      for (int c = 0; c < 8; ++c) {
        const char ch = static_cast<char>(in.u(at + static_cast<std::uint32_t>(c), 1));
        if (ch == 0) break;
        s.name.push_back(ch);
      }
      s.virtual_size = in.u32(at + 8);
      s.virtual_address = in.u32(at + 12);
      s.raw_size = in.u32(at + 16);
      s.raw_offset = in.u32(at + 20);
      s.characteristics = in.u32(at + 36);
      image.sections.push_back(s);
    }
    if (!in.ok) return fail("truncated section table");
    is_image = true;
    const std::uint32_t dir_count = in.u32(opt + 92);
    auto dir = [&](std::uint32_t index) -> std::pair<std::uint32_t, std::uint32_t> {
      // An image may list fewer directories than are asked for here. A missing one reads as
      // address 0, which the steps below take to mean that the image has none.
      if (index >= dir_count) return {0, 0};
      return {in.u32(opt + 96 + 8 * index), in.u32(opt + 100 + 8 * index)};
    };
    std::tie(image.relocations_rva, image.relocations_size) = dir(5);
    image.tls_directory = dir(9).first;
    // The chain stops at the first failure, so error keeps the reason of the step that failed
    // first. Regular imports come before delay-loaded ones in imported_dlls.
    return exports(dir(0).first) && imports(dir(1).first, false) && imports(dir(13).first, true) &&
           resources(dir(2).first);
  }

  bool exports(std::uint32_t rva) {
    if (rva == 0) return true;
    const auto at = offset_of(rva);
    if (!at) return fail("export directory outside the file");
    image.export_name = read_string(in.u32(*at + 12));
    const std::uint32_t base = in.u32(*at + 16);
    const std::uint32_t functions = in.u32(*at + 20);
    const std::uint32_t names = in.u32(*at + 24);
    const auto address_table = offset_of(in.u32(*at + 28));
    const auto name_table = offset_of(in.u32(*at + 32));
    const auto ordinal_table = offset_of(in.u32(*at + 36));
    // Both counts come from the file. Checking them here, before the loops, bounds the nested name
    // search to 4096 by 4096 steps.
    if (functions > 4096 || names > functions) return fail("implausible export directory");
    for (std::uint32_t i = 0; i < functions && address_table; ++i) {
      const std::uint32_t function_rva = in.u32(*address_table + 4 * i);
      // An unused ordinal has address 0 and is left out, so an export's place in the list can
      // differ from its index. The names are therefore matched by ordinal below.
      if (function_rva == 0) continue;
      image.exports.push_back({base + i, "", function_rva});
    }
    for (std::uint32_t i = 0; i < names && name_table && ordinal_table; ++i) {
      const std::uint32_t index = in.u16(*ordinal_table + 2 * i);
      // The ordinal table holds indexes without the base: index 2 with base 5 names the export
      // whose ordinal is 7.
      for (Export& e : image.exports) {
        if (e.ordinal == base + index) e.name = read_string(in.u32(*name_table + 4 * i));
      }
    }
    return in.ok || fail("truncated export directory");
  }

  bool imports(std::uint32_t rva, bool delayed) {
    if (rva == 0) return true;
    auto at = offset_of(rva);
    if (!at) return fail("import directory outside the file");
    // The two kinds of descriptor are walked alike; only their length and the place of the name
    // differ.
    const std::uint32_t stride = delayed ? 32 : 20;
    const std::uint32_t name_field = delayed ? 4 : 12;
    for (int i = 0; i < 256; ++i, *at += stride) {
      const std::uint32_t name_rva = in.u32(*at + name_field);
      // This also catches a bad name in the entry before, since read_string() clears ok and the
      // loop comes back here before it can succeed.
      if (!in.ok) return fail("truncated import directory");
      if (name_rva == 0) return true;
      image.imported_dlls.push_back(read_string(name_rva));
    }
    return fail("import directory without an end");
  }

  // Where the data of a resource lies in the file, or nullopt when any of it lies outside the
  // section that holds its start, as the loader maps it or as the file stores it.
  std::optional<std::uint32_t> data_offset(std::uint32_t rva, std::uint32_t size) const {
    for (const Section& s : image.sections) {
      // A virtual size of 0 stands for the raw size, the same rule map_image() follows when it
      // copies sections.
      const std::uint32_t mapped = s.virtual_size != 0 ? s.virtual_size : s.raw_size;
      if (rva < s.virtual_address || rva - s.virtual_address >= mapped) continue;
      const std::uint64_t within = rva - s.virtual_address;
      // The end counts as well as the start: in a section of 0x200 bytes, 0x20 bytes at 0x1F0
      // would end at 0x210 and are refused.
      if (within + size > mapped || within + size > s.raw_size) return std::nullopt;
      if (s.raw_offset + within + size > in.data.size()) return std::nullopt;
      return static_cast<std::uint32_t>(s.raw_offset + within);
    }
    return std::nullopt;
  }

  bool resources(std::uint32_t rva) {
    if (rva == 0) return true;
    const auto root = offset_of(rva);
    if (!root) return fail("resource directory outside the file");
    // Three levels: type, id, language; offsets are relative to the directory's start. Every
    // directory is walked once: one reached again is a loop or a shared subdirectory, which
    // would make the walk multiply.
    std::set<std::uint32_t> walked;
    // Both totals run across the whole walk, so the limits hold for many small directories or
    // leaves together and not just for each one.
    std::uint32_t entries = 0;
    std::uint64_t bytes = 0;
    std::function<bool(std::uint32_t, int, Resource)> walk = [&](std::uint32_t dir, int level,
                                                                 Resource r) {
      if (level > 2) return fail(resource_name(r, level) + ": resource directory nests too deep");
      if (!walked.insert(dir).second) {
        return fail(resource_name(r, level) + ": its directory is reached twice");
      }
      const std::uint32_t named = in.u16(*root + dir + 12);
      const std::uint32_t ids = in.u16(*root + dir + 14);
      if (!in.ok) return fail("truncated resource directory");
      // Counted before the entries are read, string-named ones included, so the limit also bounds
      // the loop below.
      entries += named + ids;
      if (entries > MAX_RESOURCE_ENTRIES) {
        return fail(std::string("more than ")
                        .append(std::to_string(MAX_RESOURCE_ENTRIES))
                        .append(" resource entries"));
      }
      image.named_resources += named;
      for (std::uint32_t i = 0; i < named + ids && in.ok; ++i) {
        const std::uint32_t entry = *root + dir + 16 + 8 * i;
        const std::uint32_t name = in.u32(entry);
        const std::uint32_t target = in.u32(entry + 4);
        // The string-named entries come first in the table. They are counted, but their targets
        // are not followed, so nothing beneath them is checked or kept.
        if (i < named) continue;
        // Each entry extends its own copy of the path so far, which keeps siblings apart: type 2,
        // then id 0x1200, then language 0x409 end up in one Resource.
        Resource next = r;
        (level == 0 ? next.type : level == 1 ? next.id : next.language) = name & 0xFFFF;
        // The top bit tells a subdirectory from a leaf: 0x80000030 leads to the directory 0x30
        // bytes after the root.
        if ((target & 0x80000000u) != 0) {
          if (!walk(target & 0x7FFFFFFFu, level + 1, next)) return false;
        } else if (level == 2) {
          // The leaf's record is found relative to the root, but the address inside it is one in
          // the image, hence the call to data_offset().
          const std::uint32_t data_rva = in.u32(*root + target);
          const std::uint32_t size = in.u32(*root + target + 4);
          if (!in.ok) return fail(resource_name(next, 2) + ": truncated resource entry");
          const auto data_at = data_offset(data_rva, size);
          if (!data_at) return fail(resource_name(next, 2) + ": its data lies outside the module");
          // Every leaf adds its size, even when several point at the same bytes, because each gets
          // its own copy below.
          bytes += size;
          if (bytes > MAX_RESOURCE_BYTES) {
            return fail(resource_name(next, 2) + ": the resources hold more than " +
                        std::to_string(MAX_RESOURCE_BYTES >> 20) + " MiB");
          }
          next.data.assign(in.data.begin() + *data_at, in.data.begin() + *data_at + size);
          image.resources.push_back(std::move(next));
        } else {
          return fail(resource_name(next, level + 1) + ": resource leaf above the language level");
        }
      }
      return in.ok || fail("truncated resource directory");
    };
    return walk(0, 0, {});
  }

  // An address with no bytes in the file gives an empty string and clears ok, so the caller has to
  // test ok before it reports success.
  std::string read_string(std::uint32_t rva) {
    const auto at = offset_of(rva);
    if (!at) {
      in.ok = false;
      return {};
    }
    return in.c_string(*at);
  }
};

// Stops after a zero unit or at the end, and sets *after to the position just past what it read,
// from which the caller works out the padding. A unit outside ASCII becomes '?', so a surrogate
// pair gives two of them.
std::string ascii_of_utf16(const std::vector<std::uint8_t>& d, std::size_t at, std::size_t end,
                           std::size_t* after) {
  std::string s;
  while (at + 1 < end) {
    const unsigned c = d[at] | (d[at + 1] << 8);
    at += 2;
    if (c == 0) break;
    s.push_back(c < 128 ? static_cast<char>(c) : '?');
  }
  *after = at;
  return s;
}

}  // namespace

// Also finds addresses in the part of a section that the file does not store, where
// Parser::offset_of() gives nullopt. The pointer goes into sections and lasts only as long as that
// vector is left unchanged.
const Section* Image::section_of(std::uint32_t rva) const {
  for (const Section& s : sections) {
    if (rva >= s.virtual_address &&
        rva - s.virtual_address < std::max(s.virtual_size, s.raw_size)) {
      return &s;
    }
  }
  return nullptr;
}

std::uint64_t Image::resource_bytes() const {
  std::uint64_t bytes = 0;
  for (const Section& s : sections) {
    if (s.name != ".rsrc") continue;
    // Each raw size is rounded up to the file alignment: 0x1234 with an alignment of 0x200 counts
    // as 0x1400. An alignment of 0 is taken as 1, which avoids a division by zero.
    const std::uint64_t align = std::max<std::uint32_t>(file_alignment, 1);
    bytes += (s.raw_size + align - 1) / align * align;
  }
  return bytes;
}

// When a resource exists in several languages, the first one in directory order is returned.
const Resource* Image::find_resource(std::uint32_t type, std::uint32_t id) const {
  for (const Resource& r : resources) {
    if (r.type == type && r.id == id) return &r;
  }
  return nullptr;
}

ReadResult parse(std::vector<std::uint8_t> bytes) {
  // The parser only refers to bytes, while names and resource data are copied into the image, so
  // the result does not depend on the buffer once this returns.
  Parser p{Bytes{bytes}, {}, {}, false};
  p.image.file_size = bytes.size();
  if (!p.headers()) {
    return {std::nullopt, p.error.empty() ? "malformed PE file" : p.error, p.is_image};
  }
  return {std::move(p.image), {}, true};
}

FileBytes read_bytes(const std::string& path) {
  // Opened at the end so that tellg() gives the size, which is checked against the limit before
  // any memory is taken for it.
  std::ifstream file(host::utf8_path(path), std::ios::binary | std::ios::ate);
  if (!file) return {std::nullopt, "cannot open " + path};
  const std::streamoff size = file.tellg();
  if (size < 0) return {std::nullopt, "cannot read " + path};
  if (static_cast<std::uint64_t>(size) > MAX_FILE_BYTES) {
    return {std::nullopt, "the file holds " + std::to_string(size) + " bytes, more than the " +
                              std::to_string(MAX_FILE_BYTES >> 20) + " MiB a module may"};
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
    return {std::nullopt, "cannot read " + path};
  }
  return {std::move(bytes), {}};
}

ReadResult read(const std::string& path) {
  FileBytes file = read_bytes(path);
  if (!file.bytes) return {std::nullopt, file.error};
  return parse(std::move(*file.bytes));
}

// Gives nullopt unless the fixed part with its signature was found; strings alone are not enough.
std::optional<VersionInfo> parse_version(const std::vector<std::uint8_t>& d) {
  VersionInfo info;
  auto u16 = [&](std::size_t at) -> unsigned {
    // Beyond the data this reads as 0, which as a block length ends the walk.
    return at + 1 < d.size() ? d[at] | (d[at + 1] << 8) : 0;
  };
  auto u32 = [&](std::size_t at) -> std::uint32_t {
    return u16(at) | (static_cast<std::uint32_t>(u16(at + 2)) << 16);
  };
  auto align = [](std::size_t at) { return (at + 3) & ~std::size_t{3}; };
  bool fixed_seen = false;
  // Every block: length, value length, type, key, padding, value, padding, children.
  std::function<void(std::size_t, std::size_t, int)> block = [&](std::size_t at, std::size_t end,
                                                                 int depth) {
    while (at + 6 <= end && depth < 4) {
      const std::size_t length = u16(at);
      const std::size_t value_length = u16(at + 2);
      const unsigned type = u16(at + 4);
      // A length below 6 could not even cover the block's own header, and 0 would keep the loop in
      // place. The second test keeps a block inside its parent.
      if (length < 6 || at + length > end) return;
      std::size_t after_key = 0;
      const std::string key = ascii_of_utf16(d, at + 6, at + length, &after_key);
      // Values start on a multiple of four: in the root block the 6 header bytes and the 32 bytes
      // of "VS_VERSION_INFO" with its zero end at 38, so the value starts at 40.
      const std::size_t value_at = align(after_key);
      std::size_t children = value_at;
      if (key == "VS_VERSION_INFO" && value_length >= 52 && u32(value_at) == 0xFEEF04BDu) {
        info.file_version_ms = u32(value_at + 8);
        info.file_version_ls = u32(value_at + 12);
        info.product_version_ms = u32(value_at + 16);
        info.product_version_ls = u32(value_at + 20);
        fixed_seen = true;
        children = align(value_at + value_length);
      } else if (type == 1 && value_length > 0 && depth >= 3) {
        std::size_t ignored = 0;
        // Strings sit at depth 3, below the root, the string group and the language table. The
        // value ends at its zero or at the block's end, whatever value_length says, and setting
        // children to that end leaves the recursion nothing to read.
        info.strings.emplace_back(key, ascii_of_utf16(d, value_at, at + length, &ignored));
        children = at + length;
      } else {
        // A text value's length is counted in 16-bit units and any other in bytes: 5 means 10
        // bytes for type 1 and 5 otherwise.
        children = align(value_at + (type == 1 ? 2 * value_length : value_length));
      }
      block(children, at + length, depth + 1);
      at = align(at + length);
    }
  };
  block(0, d.size(), 0);
  if (!fixed_seen) return std::nullopt;
  return info;
}

// The comparison is exact, case included, and with several language tables the first match in file
// order wins.
std::optional<std::string> VersionInfo::value_of(const std::string& key) const {
  for (const auto& [k, v] : strings) {
    if (k == key) return v;
  }
  return std::nullopt;
}

}  // namespace pe
