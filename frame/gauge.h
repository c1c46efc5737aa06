// What a gauge source includes. A gauge file reads top-down: its value callbacks and click
// functions, its element chain (leaf first), its mouse list, and then the two definitions that
// make it a module:
//
//   constinit GAUGEHDR frame::gauge_header = frame::header("name", elements_list, mouse.data());
//   constinit const frame::ServicePlan frame::service_plan = {...};
#pragma once

#include "frame/element_chain.h"
#include "frame/host_interface.h"
#include "frame/host_services.h"
#include "frame/mouse_list.h"
#include "frame/service_plan.h"

// For a module's own helper that takes one argument of its own before the host's arguments. On
// x86 that first argument travels in a register (regparm(1)), so the host's arguments stay on the
// stack where the host put them, and a callback can pass them on to the helper with a jump.
#if defined(__i386__)
#define FORWARDING_CALL __attribute__((stdcall, regparm(1)))
#else
#define FORWARDING_CALL
#endif

namespace frame {

extern GAUGEHDR gauge_header;
extern const ServicePlan service_plan;

// [host: at every stage of every placement] The module's service callback.
void GAUGE_CALL service_callback(GAUGEHDR* gauge, std::int32_t service_id,
                                 std::uintptr_t extra_data);

inline constexpr std::uint32_t DEFAULT_SIZE_MM = 100;

constexpr GAUGEHDR header(const char* gauge_name, ELEMENT_HEADER** elements_list,
                          MOUSERECT* mouse_rect) {
  return {
      .header_version = GAUGE_HEADER_VERSION,
      .gauge_name = gauge_name,
      .elements_list = elements_list,
      .default_size_mm = DEFAULT_SIZE_MM,
      .mouse_rect = mouse_rect,
      .gauge_callback = service_callback,
  };
}

}  // namespace frame
