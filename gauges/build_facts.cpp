// What the build takes from the gauges' headers, for build_facts.cmake. Compiled at configure
// time with each gauge's facts.h and resource_ids.h forced in (-include) and two lists from the
// list of modules: TABLES, X(module, folder) for every shipped module, and FACTS, F(folder, name)
// for every {name} its preview scenarios write.
//   build_facts                      prints CMake: each module's bitmap ids from its
//                                    resource_ids.h table, and the cockpit preview's values
//   build_facts FOLDER IN OUT        writes the scenario IN with each {name} replaced by what
//                                    facts::FOLDER::name holds: a token's or event's id, a
//                                    number, a text
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "gauges/bitmap_run.h"
#include "gauges/cockpit_lit.h"

namespace {

template <std::size_t N>
void print_bitmaps(const char* module, const resource_ids::BitmapRun (&runs)[N]) {
  std::printf("set(GAUGE_BITMAPS_%s", module);
  for (const resource_ids::BitmapRun& run : runs) {
    for (int i = 0; i < run.count; ++i) std::printf(" %d", run.id + i);
  }
  std::printf(")\n");
}

std::string text_of(const gauge_facts::Token& t) {
  return std::to_string(t.id);
}
std::string text_of(const gauge_facts::Event& e) {
  return std::to_string(e.id);
}
std::string text_of(std::string_view text) {
  return std::string(text);
}
template <class Number>
requires std::is_arithmetic_v<Number> std::string text_of(Number value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", static_cast<double>(value));
  return text;
}

struct Fact {
  std::string_view folder;
  std::string_view name;
  std::string text;
};

int expand(std::string_view folder, const char* in, const char* out) {
  const std::vector<Fact> facts = {
#define F(folder, name) {#folder, #name, text_of(facts::folder::name)},
      FACTS
#undef F
  };
  std::ifstream source(in, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(source)), {});
  if (!source) {
    std::fprintf(stderr, "build_facts: cannot read %s\n", in);
    return 1;
  }
  std::string expanded;
  std::size_t at = 0;
  for (std::size_t open; (open = text.find('{', at)) != std::string::npos;) {
    const std::size_t close = text.find('}', open);
    const std::string_view name = std::string_view(text).substr(open + 1, close - open - 1);
    const Fact* fact = nullptr;
    for (const Fact& f : facts) {
      if (f.folder == folder && f.name == name) fact = &f;
    }
    if (close == std::string::npos || fact == nullptr) {
      std::fprintf(stderr, "build_facts: %s: no fact named {%.*s}\n", in,
                   static_cast<int>(name.size()), name.data());
      return 1;
    }
    expanded.append(text, at, open - at).append(fact->text);
    at = close + 1;
  }
  expanded.append(text, at);
  std::ofstream(out, std::ios::binary) << expanded;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4) return expand(argv[1], argv[2], argv[3]);
#define X(module, folder) print_bitmaps(#module, resource_ids::folder::module##_bitmaps);
  TABLES
#undef X
  std::printf("set(GAUGE_COCKPIT_VALUES");
  for (const gauge_facts::Lit& l : facts::COCKPIT_LIT) std::printf(" %u=%.17g", l.token, l.value);
  std::printf(")\nset(GAUGE_COCKPIT_CLICKS");
  for (const facts::PanelClick& c : facts::COCKPIT_CLICKS) std::printf(" %d,%d", c.x, c.y);
  std::printf(")\n");
}
