// How the host turns a value callback's result into what it draws.
#pragma once

#include <cstdint>
#include <optional>

namespace host {

// An icon shows frame i only for a whole number i from 0 to frame_count - 1 (-0.0 counts as 0).
// Anything else, fractions, negatives, NaN and infinities included, names no frame: the icon
// draws nothing.
inline std::optional<std::uint32_t> icon_frame(double value, std::uint32_t frame_count) {
  // Written so that NaN fails the first test; in range, the conversion is exact for whole numbers.
  if (!(value >= 0 && value < static_cast<double>(frame_count))) return std::nullopt;
  const auto frame = static_cast<std::uint32_t>(value);
  if (static_cast<double>(frame) != value) return std::nullopt;
  return frame;
}

// A slider moves by value x scale pixels on an axis, rounded half away from zero, so that the
// bitmap moves the same way for the same magnitude up or down (-107.5 is -108, 107.5 is 108).
// Not finite, or beyond MAX_AXIS_OFFSET pixels: no offset, and the slider draws nothing.
inline constexpr double MAX_AXIS_OFFSET = 1 << 20;
std::optional<std::int32_t> axis_offset(double value, double scale);

}  // namespace host
