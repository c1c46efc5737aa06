// Colours and the integer arithmetic that shades them. Every result is exact and the same on every
// machine: no floating point anywhere in the art.
#pragma once

#include <algorithm>
#include <cstdint>

namespace art {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// The host draws nothing for this colour: it is transparency, never art.
inline constexpr Rgb transparent{0, 0, 0};

constexpr std::uint8_t channel(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

constexpr Rgb grey(int level) {
  return {channel(level), channel(level), channel(level)};
}

// Art shaded down to black would vanish under transparency; one step up keeps it on screen.
constexpr Rgb visible(Rgb c) {
  return c == transparent ? Rgb{1, 1, 1} : c;
}

// a + (b - a) * weight / scale, rounded to nearest.
constexpr Rgb mix(Rgb a, Rgb b, int weight, int scale) {
  const auto lerp = [&](int from, int to) {
    const int num = from * (scale - weight) + to * weight;
    return channel((num + scale / 2) / scale);
  };
  return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

// Brightness scaled by per-mille: 1000 leaves the colour as it is.
constexpr Rgb scaled(Rgb c, int per_mille) {
  const auto s = [&](int v) { return channel((v * per_mille + 500) / 1000); };
  return {s(c.r), s(c.g), s(c.b)};
}

constexpr int luma(Rgb c) {
  return (299 * c.r + 587 * c.g + 114 * c.b + 500) / 1000;
}

}  // namespace art
