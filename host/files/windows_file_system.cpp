#include <io.h>
#include <windows.h>

#include "host/files/file_system.h"

namespace host::file_system {
namespace fs = std::filesystem;

std::FILE* open_for_writing(const fs::path& path) {
  return _wfopen(path.c_str(), L"wb");
}

// Windows' own query does not see Wine's devices, so the handle is asked.
bool is_device(const fs::path& path) {
  HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(h);
  CloseHandle(h);
  return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

int sync_to_disk(std::FILE* file) {
  return _commit(_fileno(file));
}

}  // namespace host::file_system
