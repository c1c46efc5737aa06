// What every parser fuzz target holds a refusal to: one line that starts with the input's name.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz_host {

inline void require_one_line_naming(std::string_view message, std::string_view name) {
  if (!message.starts_with(name) || message.find('\n') != std::string_view::npos) {
    std::fprintf(stderr, "refusal is not one line naming %.*s: %.*s\n",
                 static_cast<int>(name.size()), name.data(), static_cast<int>(message.size()),
                 message.data());
    std::abort();
  }
}

}  // namespace fuzz_host
