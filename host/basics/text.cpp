/*
 * Joins strings and prepares arbitrary bytes for display in messages. One decoder measures the
 * UTF-8 character at a position; printable uses it to decide what to escape, and quoted_name to
 * count characters and find its cut before passing the kept part through printable.
 */
#include "host/basics/text.h"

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

namespace {

// The bytes of the UTF-8 sequence at `at`, or 0 where none begins.
std::size_t utf8_length(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  const std::size_t n = lead < 0x80                    ? 1
                        : lead >= 0xC2 && lead <= 0xDF ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (n == 0 || at + n > s.size()) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  }
  const unsigned char second = byte(at + 1);
  // The continuation test alone would admit overlong forms after 0xE0 and 0xF0, surrogates after
  // 0xED and values above U+10FFFF after 0xF4.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
    return 0;
  }
  return n;
}

}  // namespace

std::string printable(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8_length(s, i);
    const auto c = static_cast<unsigned char>(s[i]);
    if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F))) {
      static const char digits[] = "0123456789abcdef";
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 0xF];
      ++i;
    } else {
      out.append(s, i, n);
      i += n;
    }
  }
  return out;
}

std::string quoted_name(std::string_view name) {
  // Cut between characters, never inside one.
  std::size_t at = 0;
  std::size_t characters = 0;
  std::size_t cut = name.size();
  while (at < name.size()) {
    // Reached only if bytes remain after 80 characters, so a name of exactly 80 stays whole.
    if (characters == QUOTED_MOST) cut = at;
    // An invalid byte counts as one character, and counting goes on past the cut because the
    // message gives the full length.
    at += std::max<std::size_t>(1, utf8_length(name, at));
    ++characters;
  }
  std::string out = "'";
  out += printable(name.substr(0, cut));
  if (cut == name.size()) return out += "'";
  out += "...' (";
  out += std::to_string(characters);
  out += " characters)";
  return out;
}

}  // namespace host
