/*
 * Reads a 32-bit PE file into an Image and stops at the first structural fault with a message that
 * names it. read loads the file under a size cap and passes the bytes to parse, which runs one
 * Parser over them. The Parser fills the header fields and the section list, checks how the
 * sections lie, and only then follows the directories, because turning an address into a file
 * offset depends on that list. Its steps share the growing image and one error string.
 * parse_version works apart from this, on the bytes of a version resource.
 */
#include "host/pe/pe_image.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <tuple>

#include "host/basics/utf8_path.h"

namespace pe {
namespace {

// Bounds-checked little-endian reads: a truncated or hostile file gives an error, not a crash.
struct Bytes {
  // Held by reference, so the buffer has to outlive the reader.
  const std::vector<std::uint8_t>& data;
  bool ok = true;

  // A read past the end gives 0 and clears ok, which is not set again, so a caller can read a run
  // of fields and test ok once. The sum is 64-bit, so an offset near 2^32 does not wrap round to
  // the start. The loop takes the highest byte first: bytes 4C 01 with width 2 give 0x014C.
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
};

// "bitmap 0x0064", as far as the walk has got: the type, then the id, then the language.
std::string resource_name(const Resource& r, int level) {
  // Four digits are enough here, since the walk masks ids to 16 bits; the hex function below
  // prints eight.
  auto hex = [](std::uint32_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string s = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) s += digits[(v >> shift) & 0xF];
    return s;
  };
  // For type 2, id 0x64, language 1033 the levels 0 to 3 give "the resource directory", "bitmaps",
  // "bitmap 0x0064" and "bitmap 0x0064 language 1033". Fields deeper than the level are still
  // unset and stay out of the text.
  if (level == 0) return "the resource directory";
  std::string name = r.type == 2 ? "bitmap"
                     : r.type == 16
                         ? "version resource"
                         : std::string("resource of type ").append(std::to_string(r.type));
  if (level == 1) return name + "s";
  name.append(" ").append(hex(r.id));
  return level == 2 ? name : name + " language " + std::to_string(r.language);
}

std::string hex(std::uint64_t v) {
  static const char digits[] = "0123456789abcdef";
  std::string s = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) s.push_back(digits[(v >> shift) & 0xF]);
  return s;
}

constexpr std::uint16_t RELOCS_STRIPPED = 0x0001;
constexpr unsigned RELOCATION_PADDING = 0;  // IMAGE_REL_BASED_ABSOLUTE: fills a block
constexpr unsigned RELOCATION_HIGHLOW = 3;  // a 32-bit address
// The terminator has to be among this many bytes, so the longest name text() accepts has 4095
// characters.
constexpr std::size_t MAX_NAME = 4096;

// State of a single parse. Each step returns false after fail() has stored the reason, so steps
// can be chained with && and the first error is the one reported. The image is filled as the steps
// go, so it is complete only when headers() returns true.
struct Parser {
  Bytes in;
  Image image;
  std::string error;
  bool is_image = false;

  // The section whose memory holds `size` bytes at `rva` whole, or null.
  const Section* holding(std::uint64_t rva, std::uint64_t size) const {
    // The subtraction comes after the test that rva is not below the section, so it cannot wrap. A
    // range that starts in one section and runs on into the next gives null, even if the two
    // touch. With a section at 0x1000 of mapped size 0x200, four bytes at 0x11FC fit and eight do
    // not. A size of 0 still needs an rva inside a section.
    for (const Section& s : image.sections) {
      if (rva < s.virtual_address || rva - s.virtual_address >= s.mapped_size()) continue;
      return rva - s.virtual_address + size <= s.mapped_size() ? &s : nullptr;
    }
    return nullptr;
  }

  // Where `size` bytes at `rva` lie in the file, when they lie wholly in one section's data as
  // the loader maps it; nullopt otherwise.
  std::optional<std::uint32_t> offset_of(std::uint64_t rva, std::uint64_t size = 1) const {
    const Section* s = holding(rva, size);
    if (s == nullptr) return std::nullopt;
    const std::uint64_t within = rva - s->virtual_address;
    // Memory past the raw data has no bytes in the file, so it has no offset. With virtual address
    // 0x1000, mapped size 0x1000, raw offset 0x400 and raw size 0x200, rva 0x1010 gives 0x410,
    // while 0x1300 gives nullopt although it is mapped.
    if (within + size > s->raw_size || s->raw_offset + within + size > in.data.size()) {
      return std::nullopt;
    }
    return static_cast<std::uint32_t>(s->raw_offset + within);
  }

  // The name at `rva`, ended inside the data of its section; nullopt, with the error naming
  // `what`, otherwise.
  std::optional<std::string> text(std::uint32_t rva, const std::string& what) {
    const auto at = offset_of(rva);
    const Section* s = holding(rva, 1);
    if (at && s != nullptr) {
      // Only bytes that are both stored and mapped may belong to the name; the scan also stops at
      // the file's end and at MAX_NAME. For rva 0x1010 at offset 0x410, in a section at 0x1000
      // with 0x200 bytes stored, the first limit is 0x410 + 0x1F0 = 0x600.
      const std::uint64_t stored = std::min(s->raw_size, s->mapped_size());
      const std::uint64_t end = std::min<std::uint64_t>(
          {*at + (s->virtual_address + stored - rva), in.data.size(), *at + MAX_NAME});
      std::string name;
      for (std::uint64_t i = *at; i < end; ++i) {
        // A zero in the first byte gives an empty name, which is a success and not nullopt.
        if (in.data[i] == 0) return name;
        name.push_back(static_cast<char>(in.data[i]));
      }
    }
    fail(what + " lies outside the file or has no end");
    return std::nullopt;
  }

  // Returns false so that a check can end in `return fail(...)`. A second call would replace the
  // message, so callers have to return at once.
  bool fail(std::string why) {
    error = std::move(why);
    return false;
  }

  bool headers() {
    // An empty file reads as 0 here and is refused like any other file without the header.
    if (in.u16(0) != 0x5A4D) return fail("no MZ header: not a PE file");
    const std::uint32_t pe_at = in.u32(0x3C);
    // ok is tested first: in a file too short to hold the offset, pe_at is a 0 that was never
    // read.
    if (!in.ok || in.u32(pe_at) != 0x00004550) return fail("no PE signature");
    image.machine = in.u16(pe_at + 4);
    const std::uint16_t section_count = in.u16(pe_at + 6);
    const std::uint16_t optional_size = in.u16(pe_at + 20);
    image.characteristics = in.u16(pe_at + 22);
    const std::uint32_t opt = pe_at + 24;
    image.optional_magic = in.u16(opt);
    image.entry_point = in.u32(opt + 16);
    image.image_base = in.u32(opt + 28);
    image.section_alignment = in.u32(opt + 32);
    image.file_alignment = in.u32(opt + 36);
    image.size_of_image = in.u32(opt + 56);
    image.size_of_headers = in.u32(opt + 60);
    image.relocations_stripped = (image.characteristics & RELOCS_STRIPPED) != 0;
    // One test covers the whole run of reads above. It comes before the magic is judged, so a
    // short file is called truncated and not taken for another format. The fields were read at
    // PE32 offsets and mean nothing until the magic is confirmed.
    if (!in.ok) return fail("truncated PE headers");
    if (image.optional_magic != 0x10B) return fail("not a 32-bit (PE32) image");
    if (section_count > MAX_SECTIONS) {
      return fail(std::to_string(section_count) + " sections, more than " +
                  std::to_string(MAX_SECTIONS));
    }
    // The table follows the optional header by its stated size, not by a fixed one. With the
    // signature at 0x80 and an optional header of 0xE0 bytes, opt is 0x98, the table starts at
    // 0x178 and the second section's record at 0x1A0.
    const std::uint32_t table = opt + optional_size;
    for (std::uint16_t i = 0; i < section_count; ++i) {
      const std::uint32_t at = table + 40u * i;
      Section s;
      // A name that fills all eight bytes has no terminator, so the loop ends at a zero or after
      // the eighth byte.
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
    // From here on a failure means a damaged module and no longer a file of another kind; parse
    // hands this flag on with the error.
    is_image = true;
    const std::uint32_t dir_count = in.u32(opt + 92);
    // A slot at or past the stated count is treated as absent, because the bytes there are not
    // directory entries. Each slot is an rva and a size: index 5 is read from opt + 136 and opt +
    // 140.
    auto dir = [&](std::uint32_t index) -> std::pair<std::uint32_t, std::uint32_t> {
      if (index >= dir_count) return {0, 0};
      return {in.u32(opt + 96 + 8 * index), in.u32(opt + 100 + 8 * index)};
    };
    image.tls_directory = dir(9).first;
    // layout has to run first: holding and offset_of take the first section that contains an
    // address, which is a sure answer only once the sections are known not to overlap.
    return layout(table + 40u * section_count) && exports(dir(0).first, dir(0).second) &&
           imports(dir(1).first) && delay_imports(dir(13).first) &&
           relocations(dir(5).first, dir(5).second) && resources(dir(2).first);
  }

  // The headers and sections as a loader lays them out: each section on its own pages, inside
  // the image and after the headers, on no other; code that may not be written, an entry point
  // in code.
  bool layout(std::uint64_t table_end) {
    const std::uint32_t alignment = image.section_alignment;
    // Zero needs its own test, since it passes the other two and is a divisor further down. The
    // last test admits powers of two only: 0x3000 & 0x2FFF leaves 0x2000, so 0x3000 is refused.
    if (alignment == 0 || alignment % PROTECTION_PAGE_BYTES != 0 ||
        (alignment & (alignment - 1)) != 0) {
      return fail("its section alignment " + hex(alignment) + " is not a multiple of the " +
                  std::to_string(PROTECTION_PAGE_BYTES) + "-byte page");
    }
    if (image.size_of_headers < table_end) {
      return fail("its headers (SizeOfHeaders " + hex(image.size_of_headers) +
                  ") end before its section table");
    }
    // A section of mapped size 0 takes no memory, so it cannot overlap anything and skips the
    // checks below. The pointers stay valid because image.sections does not change after this.
    std::vector<const Section*> in_order;
    for (const Section& s : image.sections) {
      if (s.mapped_size() != 0) in_order.push_back(&s);
    }
    // Once sorted, a section needs comparing with its predecessor only, since the loop ends at the
    // first overlap. A section at 0x1000 with mapped size 0x1800 ends at 0x2800, so one at 0x2000
    // is refused.
    std::stable_sort(in_order.begin(), in_order.end(), [](const Section* a, const Section* b) {
      return a->virtual_address < b->virtual_address;
    });
    const Section* before = nullptr;
    for (const Section* s : in_order) {
      const std::string name = "section " + s->name;
      const std::uint64_t end = std::uint64_t{s->virtual_address} + s->mapped_size();
      if (s->virtual_address % alignment != 0) {
        return fail(name + " does not start on its section alignment (" + hex(alignment) + ")");
      }
      if (s->virtual_address < image.size_of_headers) return fail(name + " lies over the headers");
      if (end > image.size_of_image) {
        return fail(name + " runs past the image's end (SizeOfImage " + hex(image.size_of_image) +
                    ")");
      }
      if (before != nullptr &&
          s->virtual_address < std::uint64_t{before->virtual_address} + before->mapped_size()) {
        return fail(name + " lies over section " + before->name);
      }
      // Only the part that gets mapped has to be in the file; raw padding beyond the mapped size
      // may be cut off at the file's end.
      if (std::uint64_t{s->raw_offset} + std::min(s->raw_size, s->mapped_size()) > in.data.size()) {
        return fail(name + "'s data lies outside the file");
      }
      if (s->writable() && s->executable()) return fail(name + " is both writable and executable");
      before = s;
    }
    // 0 means the module has no entry point, which a DLL is allowed.
    if (image.entry_point != 0) {
      const Section* code = holding(image.entry_point, 1);
      if (code == nullptr || !code->executable()) {
        return fail("its entry point " + hex(image.entry_point) +
                    " lies outside its executable sections");
      }
    }
    return true;
  }

  // Works in two passes: the address table gives one record per used slot, then the name table
  // attaches names to those records. A module without an export directory passes with no exports.
  bool exports(std::uint32_t rva, std::uint32_t size) {
    if (rva == 0) return true;
    const auto at = offset_of(rva, 40);
    if (!at) return fail("export directory outside the file");
    const std::uint32_t name_rva = in.u32(*at + 12);
    if (name_rva != 0) {
      const auto name = text(name_rva, "the export directory's name");
      if (!name) return false;
      image.export_name = *name;
    }
    const std::uint32_t base = in.u32(*at + 16);
    const std::uint32_t functions = in.u32(*at + 20);
    const std::uint32_t names = in.u32(*at + 24);
    // The cap comes before the counts are used to size tables and vectors. More names than
    // functions cannot be right, since a slot may carry one name at most.
    if (functions > MAX_EXPORTS || names > functions) return fail("implausible export directory");
    const std::uint32_t address_rva = in.u32(*at + 28);
    const std::uint32_t name_rva_table = in.u32(*at + 32);
    const std::uint32_t ordinal_rva = in.u32(*at + 36);
    const auto address_table = offset_of(address_rva, 4ull * functions);
    const auto name_table = offset_of(name_rva_table, 4ull * names);
    const auto ordinal_table = offset_of(ordinal_rva, 2ull * names);
    // A table with no entries may have any address, so each is judged only when its count is above
    // 0. The loops below rely on this when they dereference the offsets.
    if ((functions > 0 && (!address_table || address_rva % 4 != 0)) ||
        (names > 0 &&
         (!name_table || !ordinal_table || name_rva_table % 4 != 0 || ordinal_rva % 2 != 0))) {
      return fail("the export tables lie outside the file or are misaligned");
    }
    for (std::uint32_t i = 0; i < functions; ++i) {
      const std::uint32_t function_rva = in.u32(*address_table + 4 * i);
      // A zero address is a gap in the ordinals. With base 1 and addresses 0x1010, 0, 0x1030 the
      // records are @1 and @3, and a name that points at the middle slot is refused later.
      if (function_rva == 0) continue;
      const std::string which = "export @" + std::to_string(base + i);
      // An address inside the export directory names another DLL's function, not a record.
      if (function_rva >= rva && function_rva - rva < size) {
        return fail(which + " is forwarded to another DLL; export the record itself");
      }
      if (function_rva >= image.size_of_image) return fail(which + " lies outside the image");
      image.exports.push_back({base + i, "", function_rva});
    }
    // Sorted and each name once, so that a binary search (the Windows loader's) and a walk find
    // the same record.
    std::vector<bool> named(functions, false);
    std::string previous;
    for (std::uint32_t i = 0; i < names; ++i) {
      // The ordinal table stores an index into the address table, not the ordinal: with base 5, a
      // stored 2 means export @7.
      const std::uint32_t index = in.u16(*ordinal_table + 2 * i);
      const auto name = text(in.u32(*name_table + 4 * i), "export name " + std::to_string(i + 1));
      if (!name) return false;
      if (i > 0 && *name == previous) return fail("export " + *name + " is named twice");
      if (i > 0 && *name < previous) {
        return fail("the export names are not in order (" + *name + " after " + previous + ")");
      }
      // Looked up by ordinal and not by position, because gaps make the record list shorter than
      // the address table.
      const auto e = std::find_if(image.exports.begin(), image.exports.end(),
                                  [&](const Export& x) { return x.ordinal == base + index; });
      // The index test also keeps named[index] below within its bounds.
      if (index >= functions || e == image.exports.end()) {
        return fail("export " + *name + " names no record");
      }
      if (named[index]) return fail("export @" + std::to_string(base + index) + " is named twice");
      named[index] = true;
      e->name = *name;
      previous = *name;
    }
    return true;
  }

  // Every descriptor to the one whose name or address table is 0, where the Windows loader
  // stops; each thunk table aligned, in the file, and its address table inside the image.
  bool imports(std::uint32_t rva) {
    if (rva == 0) return true;
    for (std::uint32_t i = 0;; ++i) {
      if (i == MAX_IMPORTED_DLLS) return fail("import directory without an end");
      const auto at = offset_of(std::uint64_t{rva} + 20ull * i, 20);
      if (!at) return fail("import directory outside the file");
      const std::uint32_t lookup = in.u32(*at);
      const std::uint32_t name_rva = in.u32(*at + 12);
      const std::uint32_t slots = in.u32(*at + 16);
      if (name_rva == 0 || slots == 0) return true;
      const auto name = text(name_rva, "the name of imported DLL " + std::to_string(i + 1));
      if (!name) return false;
      image.imported_dlls.push_back(*name);
      ImportedDll dll{*name, slots, {}};
      const std::string of = "its imports from " + *name;
      // Without a lookup table the address table itself is read, since in the file it holds the
      // same thunks until a loader overwrites them.
      const std::uint32_t names = lookup != 0 ? lookup : slots;
      if (names % 4 != 0 || slots % 4 != 0) return fail(of + ": a thunk table is misaligned");
      for (std::uint32_t t = 0;; ++t) {
        if (t == MAX_IMPORTS_PER_DLL) {
          return fail(of + " are more than " + std::to_string(MAX_IMPORTS_PER_DLL));
        }
        const auto thunk = offset_of(std::uint64_t{names} + 4ull * t, 4);
        if (!thunk) return fail(of + ": the thunk table runs outside the file");
        const std::uint32_t value = in.u32(*thunk);
        if (value == 0) break;
        // The loader writes a resolved address into this slot, so it has to be mapped memory but
        // needs no bytes in the file; that is why holding is asked and not offset_of.
        if (holding(std::uint64_t{slots} + 4ull * t, 4) == nullptr) {
          return fail(of + ": the address table runs outside the image");
        }
        // The high bit marks an import by ordinal: 0x80000011 is stored with an empty name and
        // ordinal 17.
        if ((value & 0x80000000u) != 0) {
          dll.functions.push_back({"", value & 0xFFFF});
          continue;
        }
        // The thunk points at a two-byte hint with the name right behind it, so the name starts at
        // value + 2.
        const auto function = text(value + 2, of + ": the name of import " + std::to_string(t + 1));
        if (!function) return false;
        dll.functions.push_back({*function, 0});
      }
      image.imports.push_back(std::move(dll));
    }
  }

  // Takes only the DLL names, adding them to the same list as the ordinary imports; the functions
  // are not listed. The flag is set only when at least one DLL comes before the closing record.
  bool delay_imports(std::uint32_t rva) {
    if (rva == 0) return true;
    for (std::uint32_t i = 0; i < MAX_IMPORTED_DLLS; ++i) {
      const auto at = offset_of(std::uint64_t{rva} + 32ull * i, 32);
      if (!at) return fail("delay-load import directory outside the file");
      const std::uint32_t name_rva = in.u32(*at + 4);
      if (name_rva == 0) return true;
      const auto name = text(name_rva, "the name of delay-loaded DLL " + std::to_string(i + 1));
      if (!name) return false;
      image.imported_dlls.push_back(*name);
      image.delay_imports = true;
    }
    return fail("delay-load import directory without an end");
  }

  // Every block inside the directory, the directory in the file, every entry a 32-bit address
  // inside the image or padding: checked wherever the image is loaded, moved or not.
  bool relocations(std::uint32_t rva, std::uint32_t size) {
    if (rva == 0 || size == 0) return true;
    image.has_relocations = true;
    const auto at = offset_of(rva, size);
    if (!at) return fail("its base relocations lie outside the file");
    for (std::uint32_t done = 0; done < size;) {
      const std::string block_at = "a base relocation block at " + hex(std::uint64_t{rva} + done);
      if (size - done < 8) return fail(block_at + " is cut short");
      const std::uint32_t page = in.u32(*at + done);
      const std::uint32_t block = in.u32(*at + done + 4);
      // A block's size includes its 8-byte header. The lower bound also keeps the outer loop
      // moving, since a size of 0 would repeat the same block for ever, and an even size keeps the
      // last two-byte entry whole.
      if (block < 8 || block > size - done || block % 2 != 0) {
        return fail(block_at + " has a size of " + std::to_string(block) + " bytes");
      }
      for (std::uint32_t e = 8; e < block; e += 2) {
        // The top four bits are the type and the low twelve an offset in the page: entry 0x3A04 in
        // page 0x2000 is type 3 at site 0x2A04.
        const std::uint32_t entry = in.u16(*at + done + e);
        const unsigned type = entry >> 12;
        if (type == RELOCATION_PADDING) continue;
        if (type != RELOCATION_HIGHLOW) {
          return fail("base relocation type " + std::to_string(type) +
                      " is not one of a 32-bit image");
        }
        const std::uint64_t site = std::uint64_t{page} + (entry & 0xFFFu);
        if (site + 4 > image.size_of_image) {
          return fail("a base relocation at " + hex(site) + " lies outside the image");
        }
        if (image.relocation_sites.size() == MAX_RELOCATIONS) {
          return fail("more than " + std::to_string(MAX_RELOCATIONS) + " base relocations");
        }
        image.relocation_sites.push_back(static_cast<std::uint32_t>(site));
      }
      done += block;
    }
    return true;
  }

  bool resources(std::uint32_t rva) {
    if (rva == 0) return true;
    const auto root = offset_of(rva);
    if (!root) return fail("resource directory outside the file");
    // Three levels: type, id, language; offsets are relative to the directory's start. Every
    // directory is walked once: one reached again is a loop or a shared subdirectory, which
    // would make the walk multiply.
    std::set<std::uint32_t> walked;
    // Both totals run over the whole tree and not per directory, so the caps bound the entire
    // walk.
    std::uint32_t entries = 0;
    std::uint64_t bytes = 0;
    // The path r is passed by value, so sibling branches cannot alter each other's type, id or
    // language. dir is an offset from the root, where the walk starts with 0.
    std::function<bool(std::uint32_t, int, Resource)> walk = [&](std::uint32_t dir, int level,
                                                                 Resource r) {
      if (level > 2) return fail(resource_name(r, level) + ": resource directory nests too deep");
      if (!walked.insert(dir).second) {
        return fail(resource_name(r, level) + ": its directory is reached twice");
      }
      const std::uint32_t named = in.u16(*root + dir + 12);
      const std::uint32_t ids = in.u16(*root + dir + 14);
      if (!in.ok) return fail("truncated resource directory");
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
        // Entries with a string name come first in a directory. They are counted above but not
        // followed, so what lies under them does not reach image.resources.
        if (i < named) continue;
        Resource next = r;
        (level == 0 ? next.type : level == 1 ? next.id : next.language) = name & 0xFFFF;
        // The high bit tells a subdirectory from a leaf: at level 0, 0x80000030 leads to the
        // directory 0x30 bytes from the root, walked as level 1.
        if ((target & 0x80000000u) != 0) {
          if (!walk(target & 0x7FFFFFFFu, level + 1, next)) return false;
        } else if (level == 2) {
          // The leaf's own offset is relative to the root, but the data address stored in it is an
          // rva and has to go through offset_of.
          const std::uint32_t data_rva = in.u32(*root + target);
          const std::uint32_t size = in.u32(*root + target + 4);
          if (!in.ok) return fail(resource_name(next, 2) + ": truncated resource entry");
          const auto data_at = offset_of(data_rva, size);
          if (!data_at) return fail(resource_name(next, 2) + ": its data lies outside the module");
          // Added and tested before the copy, so the cap limits what is allocated.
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
      // A failed read ends the loop through its condition and only here becomes an error.
      return in.ok || fail("truncated resource directory");
    };
    return walk(0, 0, {});
  }
};

std::string ascii_of_utf16(const std::vector<std::uint8_t>& d, std::size_t at, std::size_t end,
                           std::size_t* after) {
  std::string s;
  // The caller has to keep end within d. An odd last byte is ignored, and *after is left just past
  // the terminator, or where the text ran out. Units outside ASCII become '?': 41 00 E9 00 00 00
  // gives "A?".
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

const Section* Image::section_of(std::uint32_t rva) const {
  for (const Section& s : sections) {
    // The larger of the two sizes counts, so an address in raw padding past the virtual size still
    // finds its section.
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
    // The floor of 1 avoids a division by zero. Raw sizes are rounded up to the alignment: 0x1234
    // with 0x200 counts as 0x1400.
    const std::uint64_t align = std::max<std::uint32_t>(file_alignment, 1);
    bytes += (s.raw_size + align - 1) / align * align;
  }
  return bytes;
}

const Resource* Image::find_resource(std::uint32_t type, std::uint32_t id) const {
  // With several languages the first in directory order wins. The pointer refers into resources
  // and is valid only while that vector is unchanged.
  for (const Resource& r : resources) {
    if (r.type == type && r.id == id) return &r;
  }
  return nullptr;
}

ReadResult parse(std::vector<std::uint8_t> bytes) {
  // The Parser's reader refers to the parameter `bytes`, which lives until this function returns;
  // the image holds copies of names and resource data, so it can be moved out.
  Parser p{Bytes{bytes}, {}, {}, false};
  p.image.file_size = bytes.size();
  if (!p.headers()) {
    return {std::nullopt, p.error.empty() ? "malformed PE file" : p.error, p.is_image};
  }
  return {std::move(p.image), {}, true};
}

FileBytes read_bytes(const std::string& path) {
  // Opening at the end makes tellg give the size, which is checked against the cap before the
  // buffer is allocated.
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

std::optional<VersionInfo> parse_version(const std::vector<std::uint8_t>& d) {
  VersionInfo info;
  // A read past the end gives 0. As a block length that is below 6, so it ends the walk.
  auto u16 = [&](std::size_t at) -> unsigned {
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
    // The loop steps through siblings and recursion goes into children; the depth limit bounds the
    // nesting. A length under 6 would not cover the block's own header and could stall the loop,
    // so it ends this level.
    while (at + 6 <= end && depth < 4) {
      const std::size_t length = u16(at);
      const std::size_t value_length = u16(at + 2);
      const unsigned type = u16(at + 4);
      if (length < 6 || at + length > end) return;
      std::size_t after_key = 0;
      const std::string key = ascii_of_utf16(d, at + 6, at + length, &after_key);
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
        info.strings.emplace_back(key, ascii_of_utf16(d, value_at, at + length, &ignored));
        children = at + length;
      } else {
        // Text blocks give their value length in 16-bit units and binary ones in bytes, hence the
        // doubling.
        children = align(value_at + (type == 1 ? 2 * value_length : value_length));
      }
      block(children, at + length, depth + 1);
      // Siblings start on four-byte boundaries: after a block at 0 of length 0x2E the next is at
      // 0x30.
      at = align(at + length);
    }
  };
  block(0, d.size(), 0);
  // Strings without the fixed version block do not count as version information.
  if (!fixed_seen) return std::nullopt;
  return info;
}

std::optional<std::string> VersionInfo::value_of(const std::string& key) const {
  // Keys are compared exactly, case included, and the first match wins when several string tables
  // repeat a key.
  for (const auto& [k, v] : strings) {
    if (k == key) return v;
  }
  return std::nullopt;
}

}  // namespace pe
