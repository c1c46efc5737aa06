// The scenario parser on any text: it parses or refuses with one line naming the file and line.
#include <cstdint>
#include <string_view>

#include "host/basics/error.h"
#include "host/scenarios/scenario.h"
#include "tests/fuzz/host/refusal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    host::scenario::parse(text, "fuzz.txt");
  } catch (const host::HostError& e) {
    fuzz_host::require_one_line_naming(e.what(), "fuzz.txt:");
  }
  return 0;
}
