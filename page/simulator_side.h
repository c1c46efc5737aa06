// What the page plays of the simulator: a control for every token the gauges read, the names of
// the events they send, and optional responses to those events, as the scenario command
// `respond` gives them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "host/module/host_session.h"

namespace host::web {

// A slider over [low, high]; with `positions`, a slider over those values only.
struct Control {
  std::string_view gauge;  // the module that reads the token
  std::uint32_t token;
  std::string_view label;
  double low;
  double high;
  std::span<const double> positions;  // empty: every value from low to high
  std::span<const std::string_view> position_names;
};

std::span<const Control> controls();

// The README's name of an event, or "".
std::string_view event_name(std::uint32_t event_id);

// The thrust lever events move the thrust levers' tokens, the flap events the flap lever's, the
// speed-brake events the speed brake's; values stay within their controls' range (keep_in_range).
void set_responses(HostSession& session, bool on);
void keep_in_range(VariableStore& variables);

}  // namespace host::web
