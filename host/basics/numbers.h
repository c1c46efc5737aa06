// Numbers as a person types them on a command line, in a scenario or in a panel file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// Decimal, or hexadecimal with 0x; optional leading minus for the signed forms.
std::optional<long long> parse_integer(std::string_view text);
// 0 to 2^64 - 1, decimal or 0x hexadecimal, no sign.
std::optional<std::uint64_t> parse_unsigned(std::string_view text);
std::optional<std::uint32_t> parse_token(std::string_view text);  // 0 to 2^32 - 1
// A 64-bit float; "nan" and "inf" too, so that a gauge's response to them can be tried.
std::optional<double> parse_value(std::string_view text);

struct TokenValue {
  std::uint32_t token = 0;
  double value = 0.0;
};
// "TOKEN=VALUE"
std::optional<TokenValue> parse_token_value(std::string_view text);

// "0x13", as records and messages show codes.
// "0x1f", or with at least `digits` digits: "0x001f".
std::string hex_text(std::uint32_t v, int digits = 1);

}  // namespace host
