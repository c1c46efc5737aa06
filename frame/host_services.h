// Calls into the host. Each call reads the PANELS pointer from ImportTable at that moment: the host
// may write it at any time before its first call into the module.
#pragma once

#include "frame/exports.h"
#include "frame/host_interface.h"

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
