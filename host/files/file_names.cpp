/*
 * Resolves a relative name below a folder one part at a time. find_file cuts the name at either
 * slash, lists the folder reached so far and lets match_name choose the entry that equals the part
 * without ASCII case. The entry's own spelling is joined to the path, and the next part is looked
 * up there. A part with no match, or with several, ends the walk, and the result then says what
 * was met instead.
 */
#include "host/files/file_names.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/basics/text.h"
#include "host/basics/utf8_path.h"
#include "host/files/files.h"

namespace host {
namespace {

char folded(char c) {
  if (c == '\\') return '/';
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letters to insert, remove or change to make one name the other, without case; past `most` the
// count stops.
std::size_t distance(std::string_view a, std::string_view b, std::size_t most) {
  // Each letter of difference in length costs at least one edit, so such a pair is turned away
  // before any table is built.
  if (a.size() > b.size() + most || b.size() > a.size() + most) return most + 1;
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // One row serves for the whole table: `diagonal` keeps the previous row's value at j - 1,
    // which row[j - 1] no longer holds.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min(
          {row[j] + 1, row[j - 1] + 1, diagonal + (folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator it(utf8_path(folder.empty() ? "." : folder), error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    names.push_back(utf8_text(it->path().filename()));
  }
  // Directory order is unspecified; sorting makes the listed names, and the choice among equally
  // near ones, repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return folded(x) == folded(y); });
}

NameMatch match_name(const std::vector<std::string>& names, std::string_view wanted) {
  NameMatch match;
  for (const std::string& name : names) {
    if (same_name(name, wanted)) match.alike.push_back(name);
  }
  if (match.alike.size() == 1) {
    match.found = match.alike.front();
    match.alike.clear();
  }
  if (match.found || !match.alike.empty()) return match;
  // A slip of a letter or two, in a name long enough (before its extension) that this says
  // something.
  const std::size_t stem = std::min(wanted.find_last_of('.'), wanted.size());
  // "abc.dll" has a stem of 3 and allows no slip, "tone.dll" allows one, and eight letters or more
  // allow two. Without a dot the whole name counts.
  const std::size_t most = stem < 4 ? 0 : stem < 8 ? 1 : 2;
  std::size_t best = most + 1;
  for (const std::string& name : names) {
    const std::size_t d = distance(name, wanted, most);
    if (d < best) {
      best = d;
      match.nearest = name;
    }
  }
  return match;
}

std::string alike_names(const std::vector<std::string>& alike) {
  std::vector<std::string> names;
  for (const std::string& name : alike) names.push_back(quoted_name(name));
  return join(names, " and ") +
         " differ only in case, and Windows would not tell them apart; rename one";
}

FoundFile find_file(const std::string& folder, std::string_view name) {
  FoundFile found;
  std::string at = folder;
  std::size_t begin = 0;
  while (begin <= name.size()) {
    std::size_t end = name.find_first_of("/\\", begin);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(begin, end - begin);
    begin = end + 1;
    // Doubled, leading and trailing slashes vanish here. A ".." is looked up like a name and finds
    // nothing, since directory iteration leaves it out.
    if (part.empty() || part == ".") continue;
    found.looked_in = at.empty() ? "." : at;
    const NameMatch match = match_name(names_in(at), part);
    if (!match.found) {
      if (!match.alike.empty()) found.why_not = alike_names(match.alike);
      // `begin` passes the end only after the last part: a miss on "mods" in "mods/tone.dll"
      // suggests nothing.
      if (match.nearest && begin > name.size()) found.nearest = *match.nearest;
      return found;
    }
    at = relative_to(at, *match.found);
  }
  found.path = at;
  return found;
}

FoundFile as_named(const std::string& folder, std::string_view name) {
  return {.path = relative_to(folder, std::string(name)),
          .why_not = {},
          .nearest = {},
          .looked_in = folder};
}

}  // namespace host
