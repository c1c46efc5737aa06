// Exact comparison of a variable's value with a constant, for value callbacks that act only on
// one value ("exactly 1 lights the lamp").
#pragma once

#include <cstdint>

#include "frame/host_interface.h"

namespace frame {

// A non-zero double has exactly one bit pattern, so equality with a non-zero constant is equality
// of the patterns: two integer compares, and no x87 load for a value that needs no arithmetic.
// NaN never equals; -0.0 and 0.0 are not non-zero constants, so they are refused at compile time.
void needs_a_non_zero_non_nan_constant();  // never defined: reaching it stops the compile

consteval std::uint64_t exact_pattern(FLOAT64 constant) {
  if (!(constant != 0.0) || constant != constant) needs_a_non_zero_non_nan_constant();
  // std::bit_cast, which not every standard library we build with has yet.
  return __builtin_bit_cast(std::uint64_t, constant);
}

// Takes the value where it is stored and reads its two words as integers (every target of ours
// is little-endian), the high word first: sign, exponent and the top of the fraction tell most
// other values apart at once.
inline bool is_exactly(const FLOAT64& stored, std::uint64_t pattern) {
  using Word [[gnu::may_alias]] = std::uint32_t;
  const Word* words = reinterpret_cast<const Word*>(&stored);
  return words[1] == static_cast<std::uint32_t>(pattern >> 32) &&
         words[0] == static_cast<std::uint32_t>(pattern);
}

}  // namespace frame
