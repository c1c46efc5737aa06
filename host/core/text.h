// Small text helpers that the host's messages and reports share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// "a, b, c" for join({"a", "b", "c"}, ", "); "" for no parts.
std::string join(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace host
