// The gauges' bitmaps built into the program, as the art generator writes them: BMP files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace host::web {

struct EmbeddedBitmap {
  std::string module;
  std::uint32_t id = 0;
  std::vector<std::uint8_t> bytes;  // the BMP file
};

// Unpacked at the first call; empty when the archive cannot be read.
const std::vector<EmbeddedBitmap>& embedded_art();

// The files packed at the archive's top beside the bitmaps: the sample panel's background.
struct EmbeddedFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};
const std::vector<EmbeddedFile>& embedded_files();

// The archive as the build packed it: <module>/<id>.bmp, and the files named at its top, in a
// gzip-compressed tar.
std::span<const std::uint8_t> art_archive();

}  // namespace host::web
