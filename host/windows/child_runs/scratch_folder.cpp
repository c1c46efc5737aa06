#include "host/windows/child_runs/scratch_folder.h"

#include <cwchar>

namespace host::windows {
namespace {

constexpr const wchar_t* PREFIX = L"panel_host_check_";

std::wstring temp_folder(std::wstring temp) {
  if (temp.empty()) {
    wchar_t path[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, path);
    temp.assign(path, n);
  }
  if (!temp.empty() && temp.back() != L'\\' && temp.back() != L'/') temp += L'\\';
  return temp;
}

// Whether process `pid` runs, or might: only a process that is gone, or has ended, is not.
bool might_run(DWORD pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

// The process named in a scratch folder's name, PREFIX PID _ ..., or 0.
DWORD owner_of(const wchar_t* name) {
  const std::size_t prefix = std::wcslen(PREFIX);
  if (std::wcsncmp(name, PREFIX, prefix) != 0) return 0;
  unsigned long long pid = 0;
  const wchar_t* c = name + prefix;
  for (; *c >= L'0' && *c <= L'9' && pid <= 0xFFFFFFFFull; ++c) pid = pid * 10 + (*c - L'0');
  return *c == L'_' && pid <= 0xFFFFFFFFull ? static_cast<DWORD>(pid) : 0;
}

}  // namespace

ScratchFolder::ScratchFolder(std::wstring temp) {
  static LONG count = 0;
  where_.root = temp_folder(std::move(temp)) + PREFIX + std::to_wstring(GetCurrentProcessId()) +
                L"_" + std::to_wstring(InterlockedIncrement(&count)) + L"_" +
                std::to_wstring(GetTickCount());
}

ScratchFolder::~ScratchFolder() {
  for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
    for (int attempt = 0; attempt < 50 && !DeleteFileW(it->c_str()); ++attempt) Sleep(20);
  }
  // A child that just ended may still hold its current folder for a moment (seconds, under Wine
  // on a busy machine).
  for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) {
    for (int attempt = 0; attempt < 500 && !RemoveDirectoryW(it->c_str()); ++attempt) Sleep(20);
  }
}

bool ScratchFolder::make() {
  for (const std::wstring& folder : {where_.root, where_.app(), where_.current()}) {
    if (!CreateDirectoryW(folder.c_str(), nullptr)) return false;
    folders_.push_back(folder);
  }
  return true;
}

void clear_abandoned_scratch_folders(std::wstring temp) {
  temp = temp_folder(std::move(temp));
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((temp + PREFIX + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::wstring> abandoned;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) continue;
    // A link is never followed: what it leads to was not made by a check.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) continue;
    const DWORD owner = owner_of(found.cFileName);
    if (owner != 0 && !might_run(owner)) abandoned.push_back(temp + found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);

  for (const std::wstring& root : abandoned) {
    const ScratchLayout where{root};
    for (const std::wstring& file : where.files()) DeleteFileW(file.c_str());
    for (const std::wstring& folder : {where.current(), where.app(), where.root}) {
      RemoveDirectoryW(folder.c_str());
    }
  }
}

}  // namespace host::windows
