/*
 * Writes sent events as text and picks the scripted answer to an event.
 */
#include "host/module/event_log.h"

#include "host/basics/text.h"

namespace host {

std::string events_text(const std::vector<SentEvent>& events) {
  if (events.empty()) return "no events";
  std::vector<std::string> sent;
  for (const SentEvent& e : events)
    sent.push_back(std::to_string(e.id) + "=" + std::to_string(e.value));
  return join(sent, " ");
}

std::int32_t EventScript::answer(std::uint32_t event_id) {
  // A used-up queue stays in the map, hence the empty test before front(). Queued 5, 0 with
  // standing 7 answers 5, 0, 7, 7.
  if (auto q = queued.find(event_id); q != queued.end() && !q->second.empty()) {
    const std::int32_t result = q->second.front();
    q->second.pop_front();
    return result;
  }
  if (auto s = standing.find(event_id); s != standing.end()) return s->second;
  return default_result;
}

}  // namespace host
