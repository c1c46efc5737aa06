// A PE file laid out as the loader lays it out in memory, without running any of it: the headers
// and each section's bytes at their addresses, the rest zero, then the base relocations applied
// for the address where this copy lies. What `info` reads a module's records from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/pe/pe_image.h"

namespace pe {

// Far more than a gauge module needs; it bounds what a hostile header can make the host allocate.
inline constexpr std::uint32_t MAX_MAPPED_IMAGE = 16u << 20;

struct MappedImage {
  std::vector<std::uint8_t> memory;  // size_of_image bytes
  std::string error;                 // empty when mapped; otherwise what is wrong with the file
  bool ok() const { return error.empty(); }
};

// `file` holds the bytes that pe::parse read as `image`.
MappedImage map_image(const std::vector<std::uint8_t>& file, const Image& image);

// Applies the base relocations the reader found so that the mapped copy works at `base`, its
// address as the records will be read (32-bit images only). Returns what is wrong, or an empty
// string.
std::string relocate(MappedImage& mapped, const Image& image, std::uint32_t base);

}  // namespace pe
