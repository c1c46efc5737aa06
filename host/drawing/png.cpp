/*
 * Encodes a picture as PNG in memory through stb_image_write, and writes a file from that same
 * encoding. An encoder failure is thrown as a HostError before the file is written.
 */
#include "host/drawing/png.h"

#include "host/basics/error.h"
#include "host/drawing/stb_png.h"
#include "host/files/files.h"

namespace host {
namespace {

// Adds at the end of the vector behind `context`, so the output is right however many pieces the
// encoder hands over.
void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Image& image) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(image.pixels.size() * 4);
  for (Pixel p : image.pixels) {
    // Bytes are pushed in R, G, B, A order whatever the machine's byte order: 0xFF102030 becomes
    // 10 20 30 FF.
    rgba.push_back(static_cast<std::uint8_t>(red(p)));
    rgba.push_back(static_cast<std::uint8_t>(green(p)));
    rgba.push_back(static_cast<std::uint8_t>(blue(p)));
    rgba.push_back(static_cast<std::uint8_t>(p >> 24));
  }
  std::vector<std::uint8_t> png;
  if (stbi_write_png_to_func(append, &png, image.width, image.height, 4, rgba.data(),
                             image.width * 4) == 0) {
    throw HostError("cannot encode a " + std::to_string(image.width) + " x " +
                    std::to_string(image.height) + " picture as PNG");
  }
  return png;
}

void write_png(const Image& image, const std::string& path) {
  write_file(path, encode_png(image), "the PNG");
}

}  // namespace host
