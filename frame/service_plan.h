// What a module's service callback does with the host's four stage codes. Each gauge fills one
// plan; the frame's callback carries it out.
#pragma once

#include <cstdint>
#include <span>

#include "frame/host_interface.h"
#include "frame/sound_library.h"

namespace frame {

struct ServicePlan {
  bool binds_sound_library{};              // load at pre-initialize, release at pre-kill
  std::span<MODULE_VAR> free_variables{};  // looked up in this order at every pre-update
  void (*first_draw)(){};                  // once per module life, at the first pre-draw; or null
};

// Module-wide storage of the frame, zero at load and shared by every placement of the gauge.
struct ServiceState {
  void* sound_library{};           // the last handle the loader returned; null when it failed
  std::int32_t first_draw_done{};  // 0 until the first pre-draw, then 1 for good
};

// [service callback: every call] Carries out `plan` for one service code. Codes without a duty
// do nothing.
void serve(const ServicePlan& plan, ServiceState& state, const SoundLibraryLoader& loader,
           std::int32_t service_id);

}  // namespace frame
