#pragma once

#include <string>

namespace art_test {

// A shell word that stands for exactly `text`.
std::string quoted(const std::string& text);

}  // namespace art_test
