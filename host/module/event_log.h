// What the gauges send through trigger_key_event, and what the host answers.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace host {

struct SentEvent {
  std::uint32_t id = 0;
  std::uint32_t value = 0;
  friend bool operator==(const SentEvent&, const SentEvent&) = default;
};

// "65964=0 65965=1", or "no events".
std::string events_text(const std::vector<SentEvent>& events);

struct EventLog {
  std::vector<SentEvent> sent;  // in the order the gauges sent them
};

// The results trigger_key_event returns, scripted so that every path a gauge takes on a refused
// event can be driven. For an event, a queued result is used first (and used up), then the
// event's standing result, then the default. 0 means the simulator took the event.
struct EventScript {
  std::int32_t default_result = 0;
  std::map<std::uint32_t, std::int32_t> standing;
  std::map<std::uint32_t, std::deque<std::int32_t>> queued;

  std::int32_t answer(std::uint32_t event_id);
};

}  // namespace host
