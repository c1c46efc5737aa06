// Laying a PE file out as the loader does and relocating it, on small images made here.
#include "host/core/pe_mapping.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void put32(std::vector<std::uint8_t>& m, std::size_t at, std::uint32_t v) {
  std::memcpy(m.data() + at, &v, 4);
}
std::uint32_t get32(const std::vector<std::uint8_t>& m, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, m.data() + at, 4);
  return v;
}

// Headers in 0x200 bytes of file; .data (file 0x200, 0x100 bytes) at 0x1000 holding two
// addresses into itself; .reloc (file 0x300) at 0x2000 with one block for page 0x1000.
struct Fixture {
  std::vector<std::uint8_t> file = std::vector<std::uint8_t>(0x400, 0);
  pe::Image image;
  Fixture() {
    file[0] = 'M';
    file[1] = 'Z';
    put32(file, 0x200, 0x10001010);  // .data+0x10 at the linked base 0x10000000
    put32(file, 0x204, 0x10001020);
    put32(file, 0x208, 0x12345678);  // not an address: no relocation names it
    // page 0x1000, 16 bytes: HIGHLOW at +0, padding, HIGHLOW at +4, padding
    put32(file, 0x300, 0x1000);
    put32(file, 0x304, 16);
    const std::uint16_t entries[] = {0x3000, 0x0000, 0x3004, 0x0000};
    std::memcpy(file.data() + 0x308, entries, sizeof entries);
    image.image_base = 0x10000000;
    image.size_of_image = 0x3000;
    image.size_of_headers = 0x200;
    image.relocations_rva = 0x2000;
    image.relocations_size = 16;
    image.sections = {{".data", 0x1000, 0x100, 0x200, 0x100, 0xC0000040},
                      {".reloc", 0x2000, 0x10, 0x300, 0x100, 0x42000040}};
  }
};

TEST(PeMapping, LaysTheSectionsOutAtTheirAddressesAndRelocatesTheAddresses) {
  const Fixture f;
  pe::MappedImage mapped = pe::map_image(f.file, f.image);
  ASSERT_TRUE(mapped.ok()) << mapped.error;
  ASSERT_EQ(mapped.memory.size(), 0x3000u);
  EXPECT_EQ(mapped.memory[0], 'M');
  EXPECT_EQ(get32(mapped.memory, 0x1000), 0x10001010u);
  EXPECT_EQ(get32(mapped.memory, 0x1100), 0u);  // past the section's bytes: zero
  EXPECT_EQ(pe::relocate(mapped, f.image, 0x10000000), "");
  EXPECT_EQ(get32(mapped.memory, 0x1000), 0x10001010u);  // where it was linked: unchanged

  EXPECT_EQ(pe::relocate(mapped, f.image, 0x00450000), "");
  EXPECT_EQ(get32(mapped.memory, 0x1000), 0x00451010u);
  EXPECT_EQ(get32(mapped.memory, 0x1004), 0x00451020u);
  EXPECT_EQ(get32(mapped.memory, 0x1008), 0x12345678u);
}

struct BadImage {
  const char* what;
  void (*spoil)(Fixture&);
  const char* error;
};

TEST(PeMapping, RefusesWhatLiesOutsideTheFileOrTheImage) {
  const BadImage cases[] = {
      {"no size", [](Fixture& f) { f.image.size_of_image = 0; }, "its image size 0 is not from 1"},
      {"too large", [](Fixture& f) { f.image.size_of_image = 0x7FFFFFFF; },
       "its image size 2147483647 is not from 1 to 16777216 bytes"},
      {"data past the file", [](Fixture& f) { f.image.sections[0].raw_offset = 0x380; },
       "section .data's data lies outside the file"},
      {"section past the image", [](Fixture& f) { f.image.sections[0].virtual_address = 0x2F80; },
       "section .data lies outside the image"},
      {"no relocations", [](Fixture& f) { f.image.relocations_rva = 0; },
       "it carries no base relocations"},
      {"stripped", [](Fixture& f) { f.image.characteristics = 0x0001; },
       "it carries no base relocations"},
      {"directory past the image", [](Fixture& f) { f.image.relocations_size = 0x1001; },
       "its base relocations lie outside the image"},
      {"block too small", [](Fixture& f) { put32(f.file, 0x304, 4); },
       "a base relocation block at 0x00002000 has a size of 4 bytes"},
      {"block past the directory", [](Fixture& f) { put32(f.file, 0x304, 24); },
       "has a size of 24 bytes"},
      {"64-bit relocation", [](Fixture& f) { f.file[0x309] = 0xA0; },
       "base relocation type 10 is not one of a 32-bit image"},
      {"site past the image", [](Fixture& f) { put32(f.file, 0x300, 0x2FFE); },
       "a base relocation at 0x00002ffe lies outside the image"},
  };
  for (const BadImage& c : cases) {
    Fixture f;
    c.spoil(f);
    pe::MappedImage mapped = pe::map_image(f.file, f.image);
    const std::string error =
        mapped.ok() ? pe::relocate(mapped, f.image, 0x00450000) : mapped.error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
