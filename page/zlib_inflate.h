// Deflate decoding, by Debian's stb_image (its zlib part).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace host::web {

// The decoded bytes of a raw deflate stream; empty when it does not decode.
std::vector<std::uint8_t> inflate(std::span<const std::uint8_t> stream);

}  // namespace host::web
