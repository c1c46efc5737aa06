// What the host reports when it cannot go on: one line that names the input and says what to do.
#pragma once

#include <stdexcept>
#include <string>

namespace host {

struct HostError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace host
