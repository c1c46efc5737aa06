/*
 * Turns typed text into numbers, giving an empty optional when characters are left over. The
 * integer parsers are layered: the unsigned one handles base and digits, the signed one adds a
 * sign and a tighter bound, and the token one narrows that to 32 bits. Floating values go through
 * strtod unless they start with 0x.
 */
#include "host/basics/numbers.h"

#include <charconv>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>

namespace host {

std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  std::uint64_t v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v, base);
  // Overflow and leftover characters both fail. A bare "0x" is too short for the prefix test, so
  // it is read as decimal, stops at the x and is refused.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

std::optional<long long> parse_integer(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::optional<std::uint64_t> magnitude = parse_unsigned(text);
  // The bound of 2^62 keeps the cast and the negation below in range.
  if (!magnitude || *magnitude > (1ULL << 62)) return std::nullopt;
  const auto v = static_cast<long long>(*magnitude);
  return negative ? -v : v;
}

std::optional<std::uint32_t> parse_token(std::string_view text) {
  if (!text.empty() && text.front() == '-') return std::nullopt;
  const std::optional<long long> v = parse_integer(text);
  if (!v || *v > 0xFFFFFFFFLL) return std::nullopt;
  return static_cast<std::uint32_t>(*v);
}

std::optional<double> parse_value(std::string_view text) {
  // strtod consumes nothing from an empty text, which the end test below would accept as 0.
  if (text.empty()) return std::nullopt;
  if (text.size() > 2 && (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X")) {
    const std::optional<long long> v = parse_integer(text);
    return v ? std::optional<double>(static_cast<double>(*v)) : std::nullopt;
  }
  // strtod, not from_chars: it reads "inf", "nan" and a leading '+' alike on every runtime.
  const std::string copy(text);
  char* end = nullptr;
  const double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return v;
}

std::optional<TokenValue> parse_token_value(std::string_view text) {
  // "0x13=5" gives token 19 and value 5.0; a second '=' stays in the value part and makes it fail.
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint32_t> token = parse_token(text.substr(0, eq));
  const std::optional<double> value = parse_value(text.substr(eq + 1));
  if (!token || !value) return std::nullopt;
  return TokenValue{*token, *value};
}

std::string hex_text(std::uint32_t v, int digits) {
  std::ostringstream s;
  s << "0x" << std::hex << std::setfill('0') << std::setw(digits) << v;
  return s.str();
}

}  // namespace host
