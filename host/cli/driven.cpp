#include "host/cli/commands.h"

namespace host::cli {

Driven::Driven(const Platform& p, const std::string& path)
    : gauge(open_gauge(p, path)), platform(p) {
  require_drawable(gauge);
  connect(gauge, platform.shield);
}

Driven::~Driven() {
  try {
    disconnect(gauge, platform.shield);
  } catch (const HostError&) {
    // Already on the way out with an error of its own, or the deinit faulted: nothing to add.
  }
}

}  // namespace host::cli
