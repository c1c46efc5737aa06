/*
 * Builds the memory layout of a parsed PE file in a plain buffer and adjusts the addresses in it
 * for a chosen base. map_image() comes first: it copies the headers and sections to their places
 * and leaves the rest zero. relocate() then walks the relocation blocks inside that buffer, not in
 * the file, and patches the buffer in place. Both check sizes and positions taken from the file
 * before they use them, and report a problem as text.
 */
#include "host/core/pe_mapping.h"

#include <algorithm>
#include <cstring>

namespace pe {
namespace {

constexpr std::uint16_t RELOCS_STRIPPED = 0x0001;
constexpr unsigned RELOCATION_PADDING = 0;  // IMAGE_REL_BASED_ABSOLUTE: fills a block
constexpr unsigned RELOCATION_HIGHLOW = 3;  // a 32-bit address

// Does no bounds check, so the caller must know that four bytes lie at this offset. memcpy is used
// because the offset may be unaligned.
std::uint32_t u32_at(const std::vector<std::uint8_t>& m, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, m.data() + at, 4);
  return v;
}

std::uint16_t u16_at(const std::vector<std::uint8_t>& m, std::size_t at) {
  std::uint16_t v = 0;
  std::memcpy(&v, m.data() + at, 2);
  return v;
}

std::string hex(std::uint32_t v) {
  static const char digits[] = "0123456789abcdef";
  std::string s = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) s.push_back(digits[(v >> shift) & 0xF]);
  return s;
}

}  // namespace

MappedImage map_image(const std::vector<std::uint8_t>& file, const Image& image) {
  MappedImage mapped;
  // Checked before the buffer is allocated, because the size comes straight from the file's
  // header.
  if (image.size_of_image == 0 || image.size_of_image > MAX_MAPPED_IMAGE) {
    mapped.error = "its image size " + std::to_string(image.size_of_image) + " is not from 1 to " +
                   std::to_string(MAX_MAPPED_IMAGE) + " bytes";
    return mapped;
  }
  mapped.memory.assign(image.size_of_image, 0);
  const std::size_t headers = std::min<std::size_t>(
      {image.size_of_headers, file.size(), static_cast<std::size_t>(image.size_of_image)});
  std::copy_n(file.begin(), headers, mapped.memory.begin());
  for (const Section& s : image.sections) {
    // Raw bytes beyond the virtual size are left out, and virtual space beyond the raw bytes stays
    // zero: raw 0x200 with virtual 0x1A4 copies 0x1A4 bytes, with virtual 0x1000 it copies 0x200.
    const std::uint64_t bytes =
        s.virtual_size == 0 ? s.raw_size : std::min(s.raw_size, s.virtual_size);
    // A section without stored bytes is passed over before the checks, so its offsets do not
    // matter.
    if (bytes == 0) continue;
    if (std::uint64_t{s.raw_offset} + bytes > file.size()) {
      mapped.error = "section " + s.name + "'s data lies outside the file";
      return mapped;
    }
    if (std::uint64_t{s.virtual_address} + bytes > image.size_of_image) {
      mapped.error = "section " + s.name + " lies outside the image";
      return mapped;
    }
    std::copy_n(file.begin() + s.raw_offset, bytes, mapped.memory.begin() + s.virtual_address);
  }
  return mapped;
}

std::string relocate(MappedImage& mapped, const Image& image, std::uint32_t base) {
  // The subtraction may wrap, and the addition below wraps back: from 0x10000000 to 0x0A000000 the
  // delta is 0xFA000000, and 0x10001234 becomes 0x0A001234. It is taken from image_base, which is
  // not updated, so a second call on the same copy would shift the addresses again.
  const std::uint32_t delta = base - image.image_base;
  if (delta == 0) return {};
  if (image.relocations_rva == 0 || image.relocations_size == 0 ||
      (image.characteristics & RELOCS_STRIPPED) != 0) {
    return "it carries no base relocations, so its records can only be read where it was linked";
  }
  std::vector<std::uint8_t>& m = mapped.memory;
  if (std::uint64_t{image.relocations_rva} + image.relocations_size > m.size()) {
    return "its base relocations lie outside the image";
  }
  std::size_t at = image.relocations_rva;
  const std::size_t end = at + image.relocations_size;
  while (end - at >= 8) {
    const std::uint32_t page = u32_at(m, at);
    const std::uint32_t block = u32_at(m, at + 4);
    // A block shorter than its header could stop the walk from advancing, and an odd size would
    // split the last entry. Since no block exceeds what is left, end - at cannot go below zero.
    if (block < 8 || block > end - at || block % 2 != 0) {
      return "a base relocation block at " + hex(static_cast<std::uint32_t>(at)) +
             " has a size of " + std::to_string(block) + " bytes";
    }
    for (std::size_t e = at + 8; e < at + block; e += 2) {
      // The top four bits are the type and the low twelve the offset in the page: 0x3123 on page
      // 0x1000 patches the address at 0x1123.
      const std::uint16_t entry = u16_at(m, e);
      const unsigned type = entry >> 12;
      if (type == RELOCATION_PADDING) continue;
      if (type != RELOCATION_HIGHLOW) {
        return "base relocation type " + std::to_string(type) + " is not one of a 32-bit image";
      }
      const std::uint64_t target = std::uint64_t{page} + (entry & 0xFFFu);
      // An error here leaves the relocations before it applied, so the copy is then only partly
      // moved.
      if (target + 4 > m.size()) {
        return "a base relocation at " + hex(static_cast<std::uint32_t>(target)) +
               " lies outside the image";
      }
      const std::uint32_t address = u32_at(m, target) + delta;
      std::memcpy(m.data() + target, &address, 4);
    }
    at += block;
  }
  return {};
}

}  // namespace pe
