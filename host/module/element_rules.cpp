/*
 * Rounds value times scale to whole pixels and tests the range before the cast, which could
 * otherwise overflow.
 */
#include "host/module/element_rules.h"

#include <cmath>

namespace host {

std::optional<std::int32_t> axis_offset(double value, double scale) {
  const double offset = std::round(value * scale);
  if (!std::isfinite(offset) || std::fabs(offset) > MAX_AXIS_OFFSET) return std::nullopt;
  return static_cast<std::int32_t>(offset);
}

}  // namespace host
