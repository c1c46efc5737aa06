/*
 * Writes a picture as a PNG, enlarging it first when the zoom is above 1 and putting the input's
 * name before an enlarging error.
 */
#include "host/cli/commands.h"
#include "host/drawing/png.h"

namespace host::cli {

void write_picture(const Image& picture, int zoom, const std::string& input,
                   const std::string& output) {
  if (zoom <= 1) return write_png(picture, output);
  Image scaled;
  try {
    scaled = zoomed(picture, zoom);
  } catch (const HostError& e) {
    throw HostError(input + ": " + e.what());
  }
  write_png(scaled, output);
}

}  // namespace host::cli
