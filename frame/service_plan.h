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

// The two life stages are 8 apart: one masked compare of the distance from pre-initialize tells
// them from every other code.
inline constexpr std::uint32_t LIFE_STAGE_DISTANCE = 8;
static_assert(PANEL_SERVICE_PRE_KILL - PANEL_SERVICE_PRE_INITIALIZE == LIFE_STAGE_DISTANCE);

enum class Duty { none, refresh, first_draw, bind, release };

// What `plan` asks of one service code now. Inline, so that with a constant plan the compiler
// keeps only the tests that plan needs, the two codes of every frame first. For a plan that is
// not constant, each test looks at the service code before it looks at the plan.
constexpr Duty duty(const ServicePlan& plan, const ServiceState& state, std::int32_t service_id) {
  if (service_id == PANEL_SERVICE_PRE_UPDATE && !plan.free_variables.empty()) return Duty::refresh;
  if (service_id == PANEL_SERVICE_PRE_DRAW && plan.first_draw != nullptr) {
    return state.first_draw_done == 0 ? Duty::first_draw : Duty::none;
  }
  const std::uint32_t from_initialize =
      static_cast<std::uint32_t>(service_id) - PANEL_SERVICE_PRE_INITIALIZE;
  if ((from_initialize & ~LIFE_STAGE_DISTANCE) != 0 || !plan.binds_sound_library) {
    return Duty::none;
  }
  // Each placement loads again: the loader counts, and each pre-kill gives back one load.
  return from_initialize == 0 ? Duty::bind : Duty::release;
}

}  // namespace detail

// Whether `serve` would do anything for this code now.
inline bool has_duty(const ServicePlan& plan, const ServiceState& state, std::int32_t service_id) {
  return detail::duty(plan, state, service_id) != detail::Duty::none;
}

// [service callback: every call] Carries out `plan` for one service code. Codes without a duty
// do nothing.
inline void serve(const ServicePlan& plan, ServiceState& state, const SoundLibraryLoader& loader,
                  std::int32_t service_id) {
  switch (detail::duty(plan, state, service_id)) {
    case detail::Duty::refresh:
      detail::refresh(plan.free_variables);
      break;
    case detail::Duty::first_draw:
      state.first_draw_done = 1;
      plan.first_draw();
      break;
    case detail::Duty::bind:
      detail::bind(state, loader);
      break;
    case detail::Duty::release:
      detail::release(state, loader);
      break;
    case detail::Duty::none:
      break;
  }
}

}  // namespace frame
