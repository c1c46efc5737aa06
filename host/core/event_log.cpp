/*
 * Chooses the answer to an event: the next queued one, which is used up, then the standing one,
 * then the default.
 */
#include "host/core/event_log.h"

namespace host {

std::int32_t EventScript::answer(std::uint32_t event_id) {
  if (auto q = queued.find(event_id); q != queued.end() && !q->second.empty()) {
    const std::int32_t result = q->second.front();
    q->second.pop_front();
    return result;
  }
  if (auto s = standing.find(event_id); s != standing.end()) return s->second;
  return default_result;
}

}  // namespace host
