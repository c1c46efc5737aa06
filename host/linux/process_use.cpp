// What the process holds, for the lifecycle check's "nothing grows from round to round": its open
// file descriptors and the memory it has written to.
#include <dirent.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstring>

#include "host/edge/edge.h"
#include "host/linux/pe_loader.h"

namespace host::edge {

using namespace linux_x86;

ResourceUse resource_use() {
  ResourceUse use;
  if (DIR* fds = opendir("/proc/self/fd")) {
    while (const dirent* e = readdir(fds)) {
      if (e->d_name[0] != '.') ++use.handles;
    }
    closedir(fds);
  }
  // Private memory written to: heaps, stacks and whatever a module's calls mapped.
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      unsigned long kib = 0;
      if (std::sscanf(line, "VmData: %lu kB", &kib) == 1) use.private_bytes = kib * 1024ull;
    }
    std::fclose(status);
  }
  return use;
}

std::optional<std::string> loaded_sound_library() {
  const Library* tone = loaded_named("PanelTone.dll");
  if (tone == nullptr) return std::nullopt;
  return tone->path;
}

}  // namespace host::edge
