/*
 * Flattens a canvas to RGB bytes and has stb_image_write encode them as a PNG in memory, collected
 * in a vector through a callback.
 */
#include "png_writer.h"

#include <stdexcept>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace art {
namespace {

// `context` must be the vector that encode_png passes along; appending keeps the output whole
// however many pieces it comes in.
void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Canvas& image) {
  // Three bytes a pixel without row padding, matching the stride below: 2 x 2 pixels take 12
  // bytes, 6 a row.
  std::vector<std::uint8_t> rgb(3 * image.rows().size());
  auto out = rgb.begin();
  for (const Rgb& c : image.rows()) {
    *out++ = c.r;
    *out++ = c.g;
    *out++ = c.b;
  }
  std::vector<std::uint8_t> png;
  if (stbi_write_png_to_func(append, &png, image.width(), image.height(), 3, rgb.data(),
                             image.width() * 3) == 0) {
    throw std::runtime_error("PNG encoding failed for a " + std::to_string(image.width()) + " x " +
                             std::to_string(image.height()) + " image");
  }
  return png;
}

}  // namespace art
