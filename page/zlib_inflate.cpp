// stb_image's implementation, compiled alone and without the project's warnings; only its zlib
// decoder is used.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include "page/zlib_inflate.h"

#include <stb_image.h>

#include <cstdlib>

namespace host::web {

std::vector<std::uint8_t> inflate(std::span<const std::uint8_t> stream) {
  if (stream.empty()) return {};
  int size = 0;
  char* decoded = stbi_zlib_decode_noheader_malloc(reinterpret_cast<const char*>(stream.data()),
                                                   static_cast<int>(stream.size()), &size);
  if (decoded == nullptr) return {};
  std::vector<std::uint8_t> bytes(decoded, decoded + size);
  std::free(decoded);
  return bytes;
}

}  // namespace host::web
