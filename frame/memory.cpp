// The two memory functions the compiler calls for copies and clears of records. A module links no
// C run-time, so it brings its own; the loops must not be turned back into calls of themselves
// (-fno-tree-loop-distribute-patterns).
#include <cstddef>

extern "C" [[gnu::used]] void* memcpy(void* to, const void* from, std::size_t n) {
  auto* t = static_cast<unsigned char*>(to);
  const auto* f = static_cast<const unsigned char*>(from);
  while (n-- != 0) *t++ = *f++;
  return to;
}

extern "C" [[gnu::used]] void* memset(void* to, int value, std::size_t n) {
  auto* t = static_cast<unsigned char*>(to);
  while (n-- != 0) *t++ = static_cast<unsigned char>(value);
  return to;
}
