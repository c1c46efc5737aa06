// Names as Windows finds them, where the simulator runs: letters compared without case, '\' and '/'
// alike. Both hosts and the page find a panel's modules, its bitmaps and its windows by these
// rules, so that a panel that opens in the simulator opens here on any file system.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Whether two names are one to Windows: ASCII letters without case, '\' as '/'.
bool same_name(std::string_view a, std::string_view b);

// What a name finds among the names of one folder (or any list of names).
struct NameMatch {
  std::optional<std::string> found;    // the one name it finds, as the list spells it
  std::vector<std::string> alike;      // two or more that differ only in case: none is taken
  std::optional<std::string> nearest;  // else the nearest name, a letter or two away, if any
};
NameMatch match_name(const std::vector<std::string>& names, std::string_view wanted);

// "'a.gau' and 'A.gau' differ only in case, and Windows would not tell them apart; rename one"
std::string alike_names(const std::vector<std::string>& alike);

// A file named relative to a folder, each part of the name found as Windows would find it.
struct FoundFile {
  std::string path;       // the folder joined with the names as the disk spells them; "" if none
  std::string why_not;    // when not found: "two files differ only in case ..." or empty
  std::string nearest;    // when not found: a name a letter or two away in the last folder read
  std::string looked_in;  // the folder where the name was looked for last
};
FoundFile find_file(const std::string& folder, std::string_view name);
// Every name found as written, for a reader that finds its files itself (the page's offered
// files, a test's loader).
FoundFile as_named(const std::string& folder, std::string_view name);

// How a panel's names are found in a folder: find_file on a disk.
using FileFinder = std::function<FoundFile(const std::string& folder, std::string_view name)>;

}  // namespace host
