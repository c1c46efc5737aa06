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

// Control characters and bytes that are no UTF-8 shown as \xNN, so that a file's or a module's
// text can neither break a message's lines, cut it short (a NUL) nor garble a terminal.
std::string printable(std::string_view s);

// A name from a file quoted in a message: printable, and past QUOTED_MOST characters cut, with its
// length given: 'abc...' (212 characters).
inline constexpr std::size_t QUOTED_MOST = 80;
std::string quoted_name(std::string_view name);

}  // namespace host
