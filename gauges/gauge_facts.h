// The shapes of every gauge's facts (gauges/<gauge>/facts.h): the simulator's tokens a gauge
// reads and the events it sends, each with the name the page and the README give it, where its
// elements lie, and what the cockpit preview sets. Plain data: the gauge, the art generator, the
// page and the tests all compile it.
#pragma once

#include <cstdint>
#include <string_view>

namespace gauge_facts {

struct Token {
  std::uint32_t id;
  std::string_view name;
};

struct Event {
  std::uint32_t id;
  std::string_view name;
};

// A token's value in the cockpit preview, where every gauge shows something.
struct Lit {
  std::uint32_t token;
  double value;
};

struct Point {
  int x;
  int y;
};

// Gauge pixels: the top left corner and the size.
struct Area {
  int x;
  int y;
  int width;
  int height;
};

}  // namespace gauge_facts
