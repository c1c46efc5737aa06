/*
 * Builds the joined text by appending the parts in order.
 */
#include "host/core/text.h"

namespace host {

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    // The address test keeps the separator after an empty first part: {"", "b"} with ", " gives ",
    // b".
    if (!text.empty() || &part != &parts.front()) text += separator;
    text += part;
  }
  return text;
}

}  // namespace host
