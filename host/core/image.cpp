#include "host/core/image.h"

namespace host {

Image zoomed(const Image& image, int factor) {
  Image out(image.width * factor, image.height * factor);
  for (int y = 0; y < out.height; ++y) {
    const Pixel* from = image.row(y / factor);
    Pixel* to = out.row(y);
    for (int x = 0; x < out.width; ++x) to[x] = from[x / factor];
  }
  return out;
}

}  // namespace host
