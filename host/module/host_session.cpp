#include "host/module/host_session.h"

#include "host/basics/error.h"
#include "host/module/module_thunk.h"

namespace host {
namespace {

HostSession* active = nullptr;

// [gauge: any time it runs, from any of its callbacks] Must not throw: it returns into the module.
std::int32_t GAUGE_CALL trigger_key_event(std::uint32_t event_id, std::uint32_t value) noexcept {
  if (active == nullptr) return 0;
  active->events.sent.push_back({event_id, value});
  const std::int32_t result = active->results.answer(event_id);
  if (result == 0) {
    const auto it = active->reactions.find(event_id);
    if (it != active->reactions.end()) {
      for (const Reaction& r : it->second) {
        active->variables.set(r.token,
                              r.adds ? active->variables.read(r.token) + r.value : r.value);
      }
    }
  }
  if (active->on_event) active->on_event({event_id, value}, result);
  return result;
}

// What lookup_var keeps of a call: rare after the first frame, so apart from the common path.
[[gnu::cold]] [[gnu::noinline]] void keep_lookup(HostSession& session, MODULE_VAR* var) {
  if (session.record_lookups) session.lookups.push_back(var->id);
  session.looked_up.insert(var);
}

void GAUGE_CALL lookup_var(MODULE_VAR* var) noexcept {
  if (var == nullptr) return;
  var->previous_value = var->value;
  if (active == nullptr) {
    var->value = 0.0;
    return;
  }
  if (active->record_lookups || !active->looked_up.contains(var)) [[unlikely]]
    keep_lookup(*active, var);
  var->value = active->variables.read(var->id);
}

}  // namespace

PANELS* host_panels() {
  static PANELS record = {guarded(&trigger_key_event, 2, "trigger_key_event"),
                          guarded(&lookup_var, 1, "lookup_var")};
  return &record;
}

ActiveSession::ActiveSession(HostSession& session) {
  if (active != nullptr) throw HostError("internal: a host session is already active");
  active = &session;
}

ActiveSession::~ActiveSession() {
  active = nullptr;
}

}  // namespace host
