/*
 * Gathers all the problems it finds into one message instead of stopping at the first: the TLS
 * directory, then section names, then imported DLLs, joined by semicolons and followed by one
 * piece of advice.
 */
#include "host/pe/start_up_rule.h"

#include "host/basics/text.h"

namespace pe {
namespace {

// Where compilers and linkers put constructor, destructor and initializer tables.
constexpr const char* START_UP_SECTIONS[] = {".ctors",      ".dtors", ".init_array",
                                             ".fini_array", ".CRT",   ".tls"};

// Both sides are lowered, so KERNEL32.dll passes and .crt counts as .CRT; the whole name must
// match.
bool same_name(const std::string& a, const char* b) {
  return host::lower(a) == host::lower(b);
}

}  // namespace

std::optional<std::string> start_up_problem(const Image& image) {
  std::string problems;
  const auto add = [&](const std::string& what) {
    problems += (problems.empty() ? "" : "; ") + what;
  };
  if (image.tls_directory != 0) add("a TLS directory");
  for (const Section& s : image.sections) {
    for (const char* name : START_UP_SECTIONS) {
      if (same_name(s.name, name)) add("section " + s.name);
    }
  }
  // Delay-loaded DLLs are in this list too, so they count as well.
  for (const std::string& dll : image.imported_dlls) {
    if (!same_name(dll, "kernel32.dll")) add("an import of " + dll);
  }
  if (problems.empty()) return std::nullopt;
  return problems + ": link with no C run-time, entry DllMain, and make every global constinit";
}

}  // namespace pe
