#include "host/core/host_session.h"

#include "host/core/error.h"

namespace host {
namespace {

HostSession* active = nullptr;

// [gauge: any time it runs, from any of its callbacks] Must not throw: it returns into the module.
std::int32_t GAUGE_CALL trigger_key_event(std::uint32_t event_id, std::uint32_t value) noexcept {
  if (active == nullptr) return 0;
  active->events.sent.push_back({event_id, value});
  return active->results.answer(event_id);
}

void GAUGE_CALL lookup_var(MODULE_VAR* var) noexcept {
  if (var == nullptr) return;
  var->previous_value = var->value;
  var->value = active != nullptr ? active->variables.read(var->id) : 0.0;
  if (active != nullptr) active->looked_up.insert(var);
}

PANELS panels = {trigger_key_event, lookup_var};

}  // namespace

PANELS* host_panels() {
  return &panels;
}

ActiveSession::ActiveSession(HostSession& session) {
  if (active != nullptr) throw HostError("internal: a host session is already active");
  active = &session;
}

ActiveSession::~ActiveSession() {
  active = nullptr;
}

}  // namespace host
