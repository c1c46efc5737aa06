#include "host/core/element_rules.h"

#include <cmath>

namespace host {

std::optional<std::uint32_t> icon_frame(double value, std::uint32_t frame_count) {
  if (!std::isfinite(value) || value < 0 || value != std::floor(value)) return std::nullopt;
  if (value >= static_cast<double>(frame_count)) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::optional<std::int32_t> axis_offset(double value, double scale) {
  const double offset = std::round(value * scale);
  if (!std::isfinite(offset) || std::fabs(offset) > MAX_AXIS_OFFSET) return std::nullopt;
  return static_cast<std::int32_t>(offset);
}

}  // namespace host
