// The reader's gate on a module's structure, and the image laid out and relocated as the loader
// lays it out, on a small image made here with every directory a gauge module has.
#include "host/pe/pe_mapping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "host/pe/load_gate.h"
#include "tests/host/fixtures/pe_forge.h"

namespace {

using pe_forge::Bytes;
using pe_forge::put16;
using pe_forge::put32;

// Copied with memcpy because at need not be a multiple of 4; the value is in the host's byte
// order, and the caller keeps at + 4 within the memory.
std::uint32_t get32(const std::vector<std::uint8_t>& m, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, m.data() + at, 4);
  return v;
}

// Where the parts lie, as addresses in memory (their file offsets follow from the sections).
constexpr std::size_t OPT = 0x98;
// The section headers follow the 0xE0 bytes of a 32-bit optional header, so the table starts at
// 0x98 + 0xE0 = 0x178.
constexpr std::size_t TABLE = OPT + 0xE0;
constexpr std::uint32_t EXPORTS = 0x3000, IMPORTS = 0x3120, LOOKUP = 0x3150, SLOTS = 0x3160,
                        HINT_NAME = 0x3170, DLL_NAME = 0x3190, RELOCS = 0x4000;

// Headers in 0x400 bytes of file; .text at 0x1000 (the entry point), .data at 0x2000 holding two
// addresses into itself, .rdata at 0x3000 with the exports (Linkage, ImportTable) and one import
// (KERNEL32 GetLastError), .reloc at 0x4000 with one block for page 0x2000. Each section has more
// bytes in the file than in memory, which are not its own.
struct Fixture {
  Bytes file;
  Fixture() {
    pe_forge::dll_headers(file, 0xC00, 4);
    put32(file, OPT + 16, 0x1000);      // entry point
    put32(file, OPT + 28, 0x10000000);  // image base
    put32(file, OPT + 56, 0x5000);      // size of image
    put32(file, OPT + 60, 0x400);       // size of headers
    // In the braces come the address in memory, the offset in the file and the bytes there; then
    // the size in memory and the flags. The offsets rise by 0x200 as the addresses rise by 0x1000,
    // which at() relies on.
    pe_forge::section_header(file, 0, ".text", {0x1000, 0x400, 0x200}, 0x100, 0x60000020);
    pe_forge::section_header(file, 1, ".data", {0x2000, 0x600, 0x200}, 0x100, 0xC0000040);
    pe_forge::section_header(file, 2, ".rdata", {0x3000, 0x800, 0x200}, 0x1F0, 0x40000040);
    pe_forge::section_header(file, 3, ".reloc", {0x4000, 0xA00, 0x200}, 0x20, 0x42000040);
    file[0x400] = 0xC3;                   // ret
    put32(file, at(0x2000), 0x10002010);  // .data+0x10 at the linked base
    put32(file, at(0x2004), 0x10002020);  //
    put32(file, at(0x2008), 0x12345678);  // not an address: no relocation names it
    put32(file, at(0x2100), 0xDEADBEEF);  // past .data's virtual size: not the section's
    pe_forge::set_directory(file, 0, EXPORTS, 40);
    put32(file, at(EXPORTS) + 12, 0x3100);
    put32(file, at(EXPORTS) + 16, 1);
    put32(file, at(EXPORTS) + 20, 2);
    put32(file, at(EXPORTS) + 24, 2);
    put32(file, at(EXPORTS) + 28, 0x3040);
    put32(file, at(EXPORTS) + 32, 0x3050);
    put32(file, at(EXPORTS) + 36, 0x3060);
    put32(file, at(0x3040), 0x2000);  // @1 Linkage
    put32(file, at(0x3044), 0x2010);  // @2 ImportTable
    put32(file, at(0x3050), 0x3080);  // the names in order: ImportTable, Linkage
    put32(file, at(0x3054), 0x3090);
    // These link names to slots: the first name, ImportTable, has slot 1 (@2) and the second,
    // Linkage, slot 0 (@1). The name table is sorted, the slots are not.
    put16(file, at(0x3060), 1);
    put16(file, at(0x3062), 0);
    text(0x3080, "ImportTable");
    text(0x3090, "Linkage");
    text(0x3100, "fixture.gau");
    pe_forge::set_directory(file, 1, IMPORTS, 40);
    put32(file, at(IMPORTS), LOOKUP);
    put32(file, at(IMPORTS) + 12, DLL_NAME);
    put32(file, at(IMPORTS) + 16, SLOTS);
    // Before loading, the lookup table and the address table hold the same thing: the address of a
    // 2-byte hint with the name after it, hence HINT_NAME + 2 below.
    put32(file, at(LOOKUP), HINT_NAME);
    put32(file, at(SLOTS), HINT_NAME);
    text(HINT_NAME + 2, "GetLastError");
    text(DLL_NAME, "KERNEL32.dll");
    pe_forge::set_directory(file, 5, RELOCS, 16);
    put32(file, at(RELOCS), 0x2000);
    put32(file, at(RELOCS) + 4, 16);
    // The top 4 bits are the type and the low 12 the offset in the page, so 0x3000 and 0x3004 are
    // type 3 at 0x2000 and 0x2004. Four entries and the 8-byte header make the block's 16 bytes.
    const std::uint16_t entries[] = {0x3000, 0x0000, 0x3004, 0x0000};  // HIGHLOW, padding
    std::memcpy(file.data() + at(RELOCS) + 8, entries, sizeof entries);
  }
  static std::size_t at(std::uint32_t rva) {
    // For 0x3120 this is 0x400 + 2 * 0x200 + 0x120 = 0x920. It holds for offsets below 0x200 in a
    // section; beyond that it would point into the next section's bytes.
    return 0x400 + (rva - 0x1000) / 0x1000 * 0x200 + (rva & 0xFFF);
  }
  // No closing zero is written; a string counts on the byte after it being zero already.
  void text(std::uint32_t rva, const char* s) { std::memcpy(file.data() + at(rva), s, strlen(s)); }
  // field is the byte offset within a 40-byte section header: 8 is the size in memory, 12 the
  // address, 16 the size in the file, 20 the offset there and 36 the flags.
  void section(int index, std::size_t field, std::uint32_t value) {
    put32(file, TABLE + 40 * static_cast<std::size_t>(index) + field, value);
  }
};

TEST(PeMapping, ReadsEveryDirectoryALoaderFollows) {
  const pe::ReadResult read = pe::parse(Fixture().file);
  ASSERT_TRUE(read.image) << read.error;
  const pe::Image& image = *read.image;
  EXPECT_EQ(image.entry_point, 0x1000u);
  ASSERT_EQ(image.imports.size(), 1u);
  EXPECT_EQ(image.imports[0].name, "KERNEL32.dll");
  EXPECT_EQ(image.imports[0].address_table, SLOTS);
  ASSERT_EQ(image.imports[0].functions.size(), 1u);
  EXPECT_EQ(image.imports[0].functions[0].name, "GetLastError");
  EXPECT_EQ(image.relocation_sites, (std::vector<std::uint32_t>{0x2000, 0x2004}));
  ASSERT_EQ(image.exports.size(), 2u);
  // Exports come in the order of their ordinals, not of the sorted names, so Linkage, @1, is
  // first.
  EXPECT_EQ(image.exports[0].name, "Linkage");
  EXPECT_EQ(image.exports[1].name, "ImportTable");
}

TEST(PeMapping, LaysTheSectionsOutByTheirVirtualSizeAndRelocatesTheAddresses) {
  const Fixture f;
  const pe::Image image = *pe::parse(f.file).image;
  pe::MappedImage mapped = pe::map_image(f.file, image);
  ASSERT_TRUE(mapped.ok()) << mapped.error;
  ASSERT_EQ(mapped.memory.size(), 0x5000u);
  EXPECT_EQ(mapped.memory[0], 'M');
  EXPECT_EQ(get32(mapped.memory, 0x2000), 0x10002010u);
  EXPECT_EQ(get32(mapped.memory, 0x2100), 0u) << "raw bytes past the virtual size were copied";
  // An empty string means success; with the base equal to the linked one the difference to add is
  // 0.
  EXPECT_EQ(pe::relocate(mapped, image, 0x10000000), "");
  EXPECT_EQ(get32(mapped.memory, 0x2000), 0x10002010u);  // where it was linked: unchanged

  EXPECT_EQ(pe::relocate(mapped, image, 0x00450000), "");
  // 0x10002010 - 0x10000000 + 0x00450000 = 0x00452010. The word at 0x2008 is not listed as a site
  // and so stays as it is.
  EXPECT_EQ(get32(mapped.memory, 0x2000), 0x00452010u);
  EXPECT_EQ(get32(mapped.memory, 0x2004), 0x00452020u);
  EXPECT_EQ(get32(mapped.memory, 0x2008), 0x12345678u);
}

TEST(PeMapping, AnImageWithoutRelocationsIsReadOnlyWhereItWasLinked) {
  // Relocations can be missing in two ways, and each must be noticed: the first pass empties
  // directory 5, the second leaves it and sets the flag in the file header that says they were
  // stripped (the low bit of 0x2103).
  for (const bool stripped : {false, true}) {
    Fixture f;
    if (stripped) {
      put16(f.file, 0x96, 0x2103);
    } else {
      pe_forge::set_directory(f.file, 5, 0, 0);
    }
    const pe::Image image = *pe::parse(f.file).image;
    pe::MappedImage mapped = pe::map_image(f.file, image);
    EXPECT_EQ(pe::relocate(mapped, image, 0x10000000), "");
    EXPECT_NE(pe::relocate(mapped, image, 0x00450000).find("it carries no base relocations"),
              std::string::npos);
  }
}

// Each fault a loader could follow out of bounds or take two ways, refused by the reader, so by
// the gate of every command, wherever the module would load.
TEST(PeMapping, TheGateRefusesEveryStructuralFault) {
  struct Case {
    const char* what;
    std::function<void(Fixture&)> spoil;
    const char* error;
  };
  // Each case spoils a valid image in one respect, so the error can be traced to it. Many sit just
  // past a limit: with SizeOfImage 0x400F, .reloc still ends at 0x4020; an address table at 0x4FFC
  // has room for its slot but not for the closing zero at 0x5000; an export at 0x3010 lies within
  // the directory's own 40 bytes from 0x3000, which marks a forwarder; a 20-byte relocation
  // directory leaves 4 bytes after the first block, too few for an 8-byte header.
  const Case cases[] = {
      {"sections overlapping", [](Fixture& f) { f.section(1, 12, 0x1000); },
       "section .data lies over section .text"},
      {"a section over the headers", [](Fixture& f) { f.section(0, 12, 0); },
       "section .text lies over the headers"},
      {"a section past the image", [](Fixture& f) { put32(f.file, OPT + 56, 0x400F); },
       "section .reloc runs past the image's end (SizeOfImage 0x0000400f)"},
      {"its data past the file", [](Fixture& f) { f.section(3, 20, 0xBF8); },
       "section .reloc's data lies outside the file"},
      {"headers short of the section table", [](Fixture& f) { put32(f.file, OPT + 60, 0x40); },
       "its headers (SizeOfHeaders 0x00000040) end before its section table"},
      {"alignment below a page", [](Fixture& f) { put32(f.file, OPT + 32, 0x200); },
       "its section alignment 0x00000200 is not a multiple of the 4096-byte page"},
      {"writable code", [](Fixture& f) { f.section(0, 36, 0xE0000020); },
       "section .text is both writable and executable"},
      {"executable data", [](Fixture& f) { f.section(1, 36, 0xE0000040); },
       "section .data is both writable and executable"},
      {"the entry point in data", [](Fixture& f) { put32(f.file, OPT + 16, 0x2000); },
       "its entry point 0x00002000 lies outside its executable sections"},
      {"the entry point past its code", [](Fixture& f) { put32(f.file, OPT + 16, 0x1100); },
       "its entry point 0x00001100 lies outside its executable sections"},
      {"a descriptor cut by its section's end",
       [](Fixture& f) { pe_forge::set_directory(f.file, 1, 0x31EC, 40); },
       "import directory outside the file"},
      {"a DLL name outside", [](Fixture& f) { put32(f.file, f.at(IMPORTS) + 12, 0x7000); },
       "the name of imported DLL 1 lies outside the file or has no end"},
      {"a DLL name without an end",
       [](Fixture& f) {
         put32(f.file, f.at(IMPORTS) + 12, 0x31F8);
         // The eight letters fill 0x31F8 to 0x31FF, the last bytes of .rdata in the file, so no
         // zero follows before the next section's data begins.
         f.text(0x31F8, "KERNEL32");
       },
       "the name of imported DLL 1 lies outside the file or has no end"},
      {"an import name outside", [](Fixture& f) { put32(f.file, f.at(LOOKUP), 0x7000); },
       "its imports from KERNEL32.dll: the name of import 1 lies outside the file"},
      {"a misaligned thunk table", [](Fixture& f) { put32(f.file, f.at(IMPORTS), LOOKUP + 2); },
       "its imports from KERNEL32.dll: a thunk table is misaligned"},
      {"a misaligned address table",
       [](Fixture& f) { put32(f.file, f.at(IMPORTS) + 16, SLOTS + 1); },
       "its imports from KERNEL32.dll: a thunk table is misaligned"},
      {"an address table outside", [](Fixture& f) { put32(f.file, f.at(IMPORTS) + 16, 0x4FFC); },
       "its imports from KERNEL32.dll: the address table runs outside the image"},
      {"a thunk table without an end",
       [](Fixture& f) {
         put32(f.file, f.at(IMPORTS), 0x31C0);
         // Sixteen nonzero thunks run up to 0x3200, the end of .rdata's bytes in the file, so the
         // zero that would end the table is missing.
         for (std::uint32_t rva = 0x31C0; rva < 0x3200; rva += 4) {
           put32(f.file, f.at(rva), HINT_NAME);
         }
       },
       "its imports from KERNEL32.dll: the thunk table runs outside the file"},
      {"an export directory cut short",
       [](Fixture& f) { pe_forge::set_directory(f.file, 0, 0x31F0, 40); },
       "export directory outside the file"},
      {"export names out of order",
       [](Fixture& f) {
         put32(f.file, f.at(0x3050), 0x3090);
         put32(f.file, f.at(0x3054), 0x3080);
       },
       "the export names are not in order (ImportTable after Linkage)"},
      {"a name twice", [](Fixture& f) { put32(f.file, f.at(0x3050), 0x3090); },
       "export Linkage is named twice"},
      {"a record named twice", [](Fixture& f) { put16(f.file, f.at(0x3060), 0); },
       "export @1 is named twice"},
      {"a forwarder", [](Fixture& f) { put32(f.file, f.at(0x3040), 0x3010); },
       "export @1 is forwarded to another DLL"},
      {"an export name outside", [](Fixture& f) { put32(f.file, f.at(0x3054), 0x9000); },
       "export name 2 lies outside the file or has no end"},
      {"an export outside the image", [](Fixture& f) { put32(f.file, f.at(0x3044), 0x5000); },
       "export @2 lies outside the image"},
      {"relocations past the file",
       [](Fixture& f) { pe_forge::set_directory(f.file, 5, RELOCS, 0x300); },
       "its base relocations lie outside the file"},
      {"a block too small", [](Fixture& f) { put32(f.file, f.at(RELOCS) + 4, 4); },
       "a base relocation block at 0x00004000 has a size of 4 bytes"},
      {"a block past the directory", [](Fixture& f) { put32(f.file, f.at(RELOCS) + 4, 24); },
       "a base relocation block at 0x00004000 has a size of 24 bytes"},
      {"a block cut short", [](Fixture& f) { pe_forge::set_directory(f.file, 5, RELOCS, 20); },
       "a base relocation block at 0x00004010 is cut short"},
      {"a 64-bit relocation", [](Fixture& f) { f.file[f.at(RELOCS) + 9] = 0xA0; },
       "base relocation type 10 is not one of a 32-bit image"},
      {"a high-half relocation", [](Fixture& f) { f.file[f.at(RELOCS) + 9] = 0x10; },
       "base relocation type 1 is not one of a 32-bit image"},
      {"a site one byte past the image",
       [](Fixture& f) {
         put32(f.file, f.at(RELOCS), 0x4FFC);
         // Page 0x4FFC and offset 1 give the site 0x4FFD; its four bytes end at 0x5001, one past
         // the image's 0x5000.
         put16(f.file, f.at(RELOCS) + 8, 0x3001);
       },
       "a base relocation at 0x00004ffd lies outside the image"},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.spoil(f);
    const pe::ReadResult read = pe::parse(f.file);
    EXPECT_FALSE(read.image) << c.what;
    EXPECT_NE(read.error.find(c.error), std::string::npos) << c.what << ": " << read.error;
    // The refusal is made from the same read result, so the gate gives the reader's own reason
    // with its ending added.
    EXPECT_EQ(host::load_refusal(read), read.error + "; the module is not loaded") << c.what;
  }
}

TEST(PeMapping, RefusesMoreImportsThanItReads) {
  Fixture f;
  // .rdata grown to 0x5000 bytes, in memory and in the file, for a table of 4097 imports at
  // 0x3400; .reloc moved past it.
  Bytes file(f.file.begin(), f.file.begin() + 0xA00);
  // The bytes kept so far end with .rdata, which starts at 0x800; growing them to 0x5800 gives
  // that section 0x5000 bytes, and .reloc's bytes then follow from 0x5800.
  file.resize(0x5800, 0);
  file.insert(file.end(), f.file.begin() + 0xA00, f.file.end());
  f.file = file;
  f.section(2, 8, 0x5000);
  f.section(2, 16, 0x5000);
  // In memory .rdata now ends at 0x3000 + 0x5000 = 0x8000, so .reloc moves there, and the image
  // size and directory 5 have to follow or the image would be faulty in other ways.
  f.section(3, 12, 0x8000);
  f.section(3, 20, 0x5800);
  put32(f.file, OPT + 56, 0x9000);
  pe_forge::set_directory(f.file, 5, 0x8000, 16);
  put32(f.file, 0x800 + (IMPORTS - 0x3000), 0x3400);
  put32(f.file, 0x800 + (IMPORTS - 0x3000) + 16, 0x3400);
  // 0x3400 lies at 0x800 + 0x400 = 0xC00 in the file. The 4097 thunks take 0x4004 bytes and end at
  // 0x7404, well inside .rdata with zeros after them, so it is their number, one over 4096, that
  // is refused.
  for (std::uint32_t t = 0; t < 4097; ++t) put32(f.file, 0xC00 + 4 * t, HINT_NAME);
  EXPECT_EQ(pe::parse(f.file).error, "its imports from KERNEL32.dll are more than 4096");
}

}  // namespace
