// The DIB decoder on any bytes (a .bmp file when they start with "BM", else a packed DIB as a
// resource holds it), then a compositor pass over what it decoded: drawn at offsets taken from
// the input, with and without transparency, and scaled.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "host/drawing/compositor.h"
#include "host/drawing/dib.h"
#include "host/drawing/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const bool file = size >= 2 && data[0] == 'B' && data[1] == 'M';
  host::DibResult dib = file ? host::decode_bmp_file(bytes) : host::decode_dib(bytes);
  if (!dib.ok()) return 0;
  const host::Image& image = dib.image;
  if (image.width < 1 || image.height < 1 ||
      image.pixels.size() !=
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    std::abort();
  }
  // Offsets from the input's size, not its bytes, so that a real bitmap stays whole.
  const long long dx = static_cast<long long>(size % 101) - 50;
  const long long dy = static_cast<long long>(size / 101 % 71) - 35;
  host::Image canvas(64, 48);
  const host::Sprite sprite = host::make_sprite(std::move(dib.image));
  host::draw_sprite(canvas, sprite, dx, dy, true);
  host::draw_sprite(canvas, sprite, -dx, -dy, false);
  host::draw_scaled(canvas, sprite.image, dy, dx, 1 + static_cast<int>(size % 90),
                    1 + static_cast<int>(size % 37));
  return 0;
}
