// Calls into the host. Each call reads the PANELS pointer from ImportTable at that moment: the host
// may write it at any time before its first call into the module.
#pragma once

#include "frame/exports.h"
#include "frame/host_interface.h"

// A module's own function that takes the host's arguments second, after one of its own: on x86 that
// one travels in a register and the host's stay where the host put them, so that a callback can
// hand them on with a jump.
#if defined(__i386__)
#define FORWARDING_CALL __attribute__((stdcall, regparm(1)))
#else
#define FORWARDING_CALL
#endif

namespace frame {

inline PANELS* panels() {
  return *static_cast<PANELS* volatile*>(&ImportTable.panels.panels);
}

inline std::int32_t trigger_key_event(std::uint32_t event_id, std::uint32_t value) {
  return panels()->trigger_key_event(event_id, value);
}

inline void lookup_var(MODULE_VAR& var) {
  panels()->lookup_var(&var);
}

}  // namespace frame
