/*
 * Builds the memory copy in two steps that must run in this order: map_image fills a zeroed buffer
 * from the file, then relocate adds one difference to the listed addresses inside it. Both report
 * trouble as text, and a failure can leave the buffer partly filled or partly moved, so its
 * contents count only after an empty error.
 */
#include "host/pe/pe_mapping.h"

#include <algorithm>
#include <cstring>

namespace pe {
namespace {

std::string hex(std::uint32_t v) {
  static const char digits[] = "0123456789abcdef";
  std::string s = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) s.push_back(digits[(v >> shift) & 0xF]);
  return s;
}

}  // namespace

MappedImage map_image(const std::vector<std::uint8_t>& file, const Image& image) {
  MappedImage mapped;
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
    // Its virtual size is what the loader maps: raw bytes past it are not the section's.
    const std::uint64_t bytes = std::min(s.raw_size, s.mapped_size());
    // The smaller size is copied: raw 0x1400 with virtual 0x1234 gives 0x1234 bytes; raw 0x200
    // with virtual 0x3000 gives 0x200 and leaves the rest zero.
    if (bytes == 0) continue;
    // Summed in 64 bits, since a 32-bit sum could wrap round and pass the test.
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
  // Unsigned wrap-around makes a move downwards work too: linked at 0x10000000 and placed at
  // 0x00400000, delta is 0xF0400000, and a stored 0x10001000 becomes 0x00401000.
  const std::uint32_t delta = base - image.image_base;
  if (delta == 0) return {};
  if (!image.has_relocations || image.relocations_stripped) {
    return "it carries no base relocations, so its records can only be read where it was linked";
  }
  std::vector<std::uint8_t>& m = mapped.memory;
  for (const std::uint32_t site : image.relocation_sites) {
    if (std::uint64_t{site} + 4 > m.size()) {
      return "a base relocation at " + hex(site) + " lies outside the image";
    }
    std::uint32_t address = 0;
    std::memcpy(&address, m.data() + site, 4);
    address += delta;
    std::memcpy(m.data() + site, &address, 4);
  }
  return {};
}

}  // namespace pe
