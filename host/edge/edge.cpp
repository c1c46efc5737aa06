/*
 * Fills a Platform with this build's native functions and the portable module reader, for callers
 * to use through its slots.
 */
#include "host/edge/edge.h"

#include "host/module/module_image.h"

namespace host::edge {

Platform platform() {
  Platform p;
  p.open = open_module;
  p.read = read_module_image;
  p.shield = {run_shielded, limit_calls};
  p.sound_library = loaded_sound_library;
  p.resource_use = resource_use;
  p.run_child = run_child;
  return p;
}

}  // namespace host::edge
