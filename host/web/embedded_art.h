// The gauges' bitmaps built into the program, as the art generator writes them: BMP files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace host::web {

struct EmbeddedBitmap {
  const char* module;
  std::uint32_t id;
  const std::uint8_t* bytes;
  std::size_t size;
};

const std::span<const EmbeddedBitmap> embedded_art();

}  // namespace host::web
