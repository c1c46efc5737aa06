/*
 * Opens, classifies and syncs files through the C library and POSIX calls.
 */
#include <unistd.h>

#include "host/files/file_system.h"

namespace host::file_system {
namespace fs = std::filesystem;

std::FILE* open_for_writing(const fs::path& path) {
  return std::fopen(path.c_str(), "wb");
}

bool is_device(const fs::path& path) {
  std::error_code ignored;
  const fs::file_status s = fs::status(path, ignored);
  // A missing path is no device; status follows links, so a link to /dev/null is one.
  return fs::exists(s) && !fs::is_regular_file(s) && !fs::is_directory(s);
}

int sync_to_disk(std::FILE* file) {
  return fsync(fileno(file));
}

}  // namespace host::file_system
