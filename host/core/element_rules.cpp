#include "host/core/element_rules.h"

#include <cmath>

namespace host {

std::optional<std::uint32_t> icon_frame(double value, std::uint32_t frame_count) {
  // Written so that NaN fails the first test; in range, the conversion is exact for whole numbers.
  if (!(value >= 0 && value < static_cast<double>(frame_count))) return std::nullopt;
  const auto frame = static_cast<std::uint32_t>(value);
  if (static_cast<double>(frame) != value) return std::nullopt;
  return frame;
}

std::optional<std::int32_t> axis_offset(double value, double scale) {
  const double offset = std::round(value * scale);
  if (!std::isfinite(offset) || std::fabs(offset) > MAX_AXIS_OFFSET) return std::nullopt;
  return static_cast<std::int32_t>(offset);
}

}  // namespace host
