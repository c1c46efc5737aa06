// The gauges' bitmaps built into the program, as the art generator writes them: BMP files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host::web {

struct EmbeddedBitmap {
  std::string module;
  std::uint32_t id = 0;
  std::vector<std::uint8_t> bytes;  // the BMP file
};

// Unpacked at the first call; empty when the archive cannot be read.
const std::vector<EmbeddedBitmap>& embedded_art();

// A file packed at the archive's top beside the bitmaps (the sample panel's background), by its
// name; null when there is none.
const std::vector<std::uint8_t>* embedded_file(std::string_view name);

// The archive as the build packed it: <module>/<id>.bmp, and the files named at its top, in a
// gzip-compressed tar.
std::span<const std::uint8_t> art_archive();

}  // namespace host::web
