/*
 * Single-quotes text for a POSIX shell: a'b becomes 'a'\''b'.
 */
#include "tests/art_generator/shell_word.h"

namespace art_test {

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace art_test
