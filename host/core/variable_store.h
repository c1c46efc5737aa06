// The simulator's variables as the host's user sets them: token -> value. lookup_var reads here.
#pragma once

#include <cstdint>
#include <map>

namespace host {

struct VariableStore {
  std::map<std::uint32_t, double> values;

  // A token nobody set reads 0, as an idle simulator would report it.
  double read(std::uint32_t token) const {
    const auto it = values.find(token);
    return it == values.end() ? 0.0 : it->second;
  }
  void set(std::uint32_t token, double value) { values[token] = value; }
};

}  // namespace host
