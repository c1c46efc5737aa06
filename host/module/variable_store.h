// The simulator's variables as the host's user sets them: token -> value. lookup_var reads here at
// every refresh, so a read is one look-up in a flat index.
#pragma once

#include <cstdint>
#include <vector>

#include "host/basics/flat_index.h"

namespace host {

struct VariableStore {
  // A token nobody set reads 0, as an idle simulator would report it.
  double read(std::uint32_t token) const {
    const std::size_t at = tokens.find(token);
    return at == FlatIndex<std::uint32_t>::NONE ? 0.0 : values[at];
  }
  void set(std::uint32_t token, double value) {
    const auto [at, added] = tokens.insert(token);
    if (added) {
      values.push_back(value);
    } else {
      values[at] = value;
    }
  }
  // Exactly the (token, value) pairs given; every other token reads 0 again.
  template <class Pairs>
  void assign(const Pairs& pairs) {
    tokens.clear();
    values.clear();
    for (const auto& [token, value] : pairs) set(token, value);
  }

 private:
  FlatIndex<std::uint32_t> tokens;
  std::vector<double> values;  // by the token's number in `tokens`
};

}  // namespace host
