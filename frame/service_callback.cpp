#include "frame/gauge.h"

namespace frame {
namespace {
constinit ServiceState service_state = {};
}

void GAUGE_CALL service_callback(GAUGEHDR*, std::int32_t service_id, std::uintptr_t) {
  serve(service_plan, service_state, system_sound_loader, service_id);
}

}  // namespace frame
