// The host's side of one run: the variables the user set, the events the gauges sent and the
// scripted answers. The PANELS services carry no context, so they reach the one active session:
// a process drives one session at a time (the command line never needs more).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "frame/host_interface.h"
#include "host/basics/flat_index.h"
#include "host/module/event_log.h"
#include "host/module/variable_store.h"

namespace host {

// What the simulator does with an event it takes: a variable set to a value, or raised by it.
struct Reaction {
  std::uint32_t token = 0;
  double value = 0.0;
  bool adds = false;
  friend bool operator==(const Reaction&, const Reaction&) = default;
};

struct HostSession {
  VariableStore variables;
  EventLog events;
  EventScript results;
  // Applied when trigger_key_event answers 0 for the event; a refused event changes nothing.
  std::map<std::uint32_t, std::vector<Reaction>> reactions;
  // Told of every event once it is answered and its reactions applied; may be empty. It runs
  // inside the module's call and must not throw.
  std::function<void(const SentEvent& event, std::int32_t result)> on_event;
  // Off by default: a long run would otherwise keep every lookup of every frame.
  bool record_lookups = false;
  std::vector<std::uint32_t> lookups;  // tokens in the order lookup_var was asked for them
  FlatIndex<MODULE_VAR*> looked_up;    // every variable record lookup_var has written into
};

// The services table written into every module's ImportTable, each behind its guard
// (module_thunk.h). Its functions act on the active session; with none active, lookup_var reads 0
// and trigger_key_event takes the event and records nothing.
PANELS* host_panels();

// Makes `session` the active one for its lifetime. Throws HostError if another is active.
class ActiveSession {
 public:
  explicit ActiveSession(HostSession& session);
  ~ActiveSession();
  ActiveSession(const ActiveSession&) = delete;
  ActiveSession& operator=(const ActiveSession&) = delete;
};

}  // namespace host
