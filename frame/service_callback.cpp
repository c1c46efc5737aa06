#include "frame/gauge.h"

namespace frame {
namespace {

constinit ServiceState service_state = {};

// The callback reaches this by a jump (a tail call), passing constants for the gauge pointer and
// the last argument, which this function does not read: the callback itself then makes no call
// and needs no stack frame.
[[gnu::noinline]] void GAUGE_CALL carry_out(GAUGEHDR*, std::int32_t service_id, std::uintptr_t) {
  serve(service_plan, service_state, system_sound_loader, service_id);
}

}  // namespace

// A gauge with free-standing variables looks them up at every pre-update, so its callback makes
// calls every frame anyway and does all its work here, directly. For any other gauge, once the
// first draw is done a frame needs no work: each code costs a few compares and the return, and the
// rare code that has work jumps to carry_out.
void GAUGE_CALL service_callback(GAUGEHDR*, std::int32_t service_id, std::uintptr_t) {
  if (!service_plan.free_variables.empty()) {
    serve(service_plan, service_state, system_sound_loader, service_id);
  } else if (has_duty(service_plan, service_state, service_id)) {
    carry_out(nullptr, service_id, 0);
  }
}

}  // namespace frame
