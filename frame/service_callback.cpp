#include "frame/gauge.h"

namespace frame {
namespace {

constinit ServiceState service_state = {};

// Reached by a jump from the callback, with constants for the two words it does not read: the
// callback then makes no call of its own and needs no stack frame.
[[gnu::noinline]] void GAUGE_CALL carry_out(GAUGEHDR*, std::int32_t service_id, std::uintptr_t) {
  serve(service_plan, service_state, system_sound_loader, service_id);
}

}  // namespace

// A gauge with free-standing variables looks them up at every pre-update, so its callback makes
// calls at every frame and is served in place. Any other gauge's frame asks nothing once the first
// draw is done: its codes cost a few compares and the return, and the rare duties a jump.
void GAUGE_CALL service_callback(GAUGEHDR*, std::int32_t service_id, std::uintptr_t) {
  if (!service_plan.free_variables.empty()) {
    serve(service_plan, service_state, system_sound_loader, service_id);
  } else if (has_duty(service_plan, service_state, service_id)) {
    carry_out(nullptr, service_id, 0);
  }
}

}  // namespace frame
