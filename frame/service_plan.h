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
  void* sound_library{};           // the handle the loader returned; null while nothing is bound
  std::int32_t sound_binds{};      // loads made and not yet released: what pre-kill may give back
  std::int32_t first_draw_done{};  // 0 until the first pre-draw, then 1 for good
};

namespace detail {
void bind(ServiceState& state, const SoundLibraryLoader& loader);
void release(ServiceState& state, const SoundLibraryLoader& loader);
void refresh(std::span<MODULE_VAR> free_variables);
}  // namespace detail

// [service callback: every call] Carries out `plan` for one service code. Codes without a duty
// do nothing. Inline, and the duties of the first and the last code out of line, so that the two
// codes of every frame cost a few compares.
inline void serve(const ServicePlan& plan, ServiceState& state, const SoundLibraryLoader& loader,
                  std::int32_t service_id) {
  switch (service_id) {
    case PANEL_SERVICE_PRE_UPDATE:
      if (!plan.free_variables.empty()) detail::refresh(plan.free_variables);
      break;
    case PANEL_SERVICE_PRE_DRAW:
      if (plan.first_draw != nullptr && state.first_draw_done == 0) {
        state.first_draw_done = 1;
        plan.first_draw();
      }
      break;
    case PANEL_SERVICE_PRE_INITIALIZE:
      // Each placement loads again: the loader counts, and each pre-kill gives back one load.
      if (plan.binds_sound_library) detail::bind(state, loader);
      break;
    case PANEL_SERVICE_PRE_KILL:
      if (plan.binds_sound_library) detail::release(state, loader);
      break;
    default:
      break;
  }
}

}  // namespace frame
