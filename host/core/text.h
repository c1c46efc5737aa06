// Small text helpers that the host's messages and reports share.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// "a, b, c" for join({"a", "b", "c"}, ", "); "" for no parts.
std::string join(const std::vector<std::string>& parts, std::string_view separator);

// ASCII lower case, for the names Windows compares without case. Inline: the PE reader's sources
// use it without the rest of the host's.
inline std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace host
