// What `check` needs of Windows beyond loading: which PanelTone is loaded, the process's handles
// and memory, and a copy of panel_host run in a temporary folder with a PanelTone planted.
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/edge/edge.h"
#include "host/module/platform.h"
#include "host/windows/child_runs/child_job.h"
#include "host/windows/child_runs/scratch_folder.h"
#include "host/windows/text_and_paths.h"

namespace host::windows {
namespace {

constexpr WORD PANEL_TONE_RESOURCE = 101;  // panel_tone.rc.in

std::string last_error(const char* what) {
  return std::string(what) + " failed (error " + std::to_string(GetLastError()) + ")";
}

std::wstring quoted(const std::wstring& arg) {
  return L"\"" + arg + L"\"";
}

bool write_panel_tone(const std::wstring& path, std::string* error) {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(PANEL_TONE_RESOURCE),
                              MAKEINTRESOURCEW(10));  // RT_RCDATA
  HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) {
    *error = "panel_host carries no PanelTone resource";
    return false;
  }
  const DWORD size = SizeofResource(nullptr, found);
  HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    *error = last_error("writing PanelTone.dll");
    return false;
  }
  DWORD written = 0;
  const bool ok = WriteFile(out, bytes, size, &written, nullptr) && written == size;
  CloseHandle(out);
  if (!ok) *error = last_error("writing PanelTone.dll");
  return ok;
}

// Whether the answers file ends in a loading of the module, and how long the file is: a loading
// that stays the last line while nothing more is written has not returned.
struct Progress {
  bool loading = false;
  LONGLONG size = 0;
};

Progress progress_of(const std::wstring& answers) {
  HANDLE in = CreateFileW(answers.c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return {};
  Progress p;
  LARGE_INTEGER size{};
  char tail[16];
  DWORD n = 0;
  const std::string_view loading = LOADING_LINE;
  if (GetFileSizeEx(in, &size) && size.QuadPart >= static_cast<LONGLONG>(loading.size())) {
    LARGE_INTEGER at{};
    at.QuadPart = size.QuadPart - static_cast<LONGLONG>(loading.size());
    if (SetFilePointerEx(in, at, nullptr, FILE_BEGIN) &&
        ReadFile(in, tail, static_cast<DWORD>(loading.size()), &n, nullptr)) {
      p.loading = std::string_view(tail, n) == loading;
    }
    p.size = size.QuadPart;
  }
  CloseHandle(in);
  return p;
}

// Waits for the process at most `wait_seconds` in all, and, with `load_seconds`, as long in one
// loading of the module that `answers` shows; true when it ended by itself.
bool wait_for(HANDLE process, unsigned wait_seconds, unsigned load_seconds,
              const std::wstring& answers, ChildRun& run) {
  const ULONGLONG start = GetTickCount64();
  const ULONGLONG end = start + wait_seconds * 1000ull;
  Progress stuck;  // the loading last seen, and when
  ULONGLONG stuck_since = 0;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= end) {
      run.timed_out = true;
      return false;
    }
    const DWORD slice = load_seconds == 0 ? static_cast<DWORD>(end - now)
                                          : static_cast<DWORD>(std::min<ULONGLONG>(100, end - now));
    if (WaitForSingleObject(process, slice) == WAIT_OBJECT_0) return true;
    if (load_seconds == 0) continue;
    const Progress p = progress_of(answers);
    if (!p.loading) {
      stuck = {};
    } else if (!stuck.loading || p.size != stuck.size) {
      stuck = p;
      stuck_since = GetTickCount64();
    } else if (GetTickCount64() - stuck_since >= load_seconds * 1000ull) {
      run.load_timed_out = true;
      return false;
    }
  }
}

// Runs the command line in `folder`, its output and errors thrown away: what the module prints
// reaches no one. Waits at most `wait_seconds` (and `load_seconds` in one loading of the module,
// as the `answers` file shows), then ends it.
ChildRun spawn(std::wstring command_line, const std::wstring& folder, unsigned wait_seconds,
               unsigned load_seconds, const std::wstring& answers) {
  ChildRun run;
  PROCESS_INFORMATION process{};
  if (!start_suspended(std::move(command_line), folder.c_str(), process)) {
    run.error = "CreateProcess failed (error " + std::to_string(GetLastError()) + ")";
    return run;
  }
  // The child, and whatever the module under test starts from it, ends with this run or with
  // check itself, however check ends. Where a job cannot be had the child still runs.
  const ChildJob job(process.hProcess);
  ResumeThread(process.hThread);
  if (!wait_for(process.hProcess, wait_seconds, load_seconds, answers, run)) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, 10000);
  }
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.ran = true;
  run.exit_code = static_cast<int>(code);
  return run;
}

// At most this much of an answers file is read: a run that wrote more is not believed past it.
constexpr DWORD MAX_ANSWER_BYTES = 4u << 20;

std::string read_answers(const std::wstring& path) {
  HANDLE in = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return {};
  std::string text;
  char buffer[65536];
  DWORD n = 0;
  while (text.size() < MAX_ANSWER_BYTES && ReadFile(in, buffer, sizeof buffer, &n, nullptr) &&
         n > 0) {
    text.append(buffer, n);
  }
  CloseHandle(in);
  if (text.size() > MAX_ANSWER_BYTES) text.resize(MAX_ANSWER_BYTES);
  return text;
}

// Puts `folder` first on this process's PATH while it lives, for the child to inherit.
class PathWith {
 public:
  explicit PathWith(const std::wstring* folder) {
    if (folder == nullptr) return;
    const DWORD n = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    std::wstring path(n, L'\0');
    if (n > 0) path.resize(GetEnvironmentVariableW(L"PATH", path.data(), n));
    had_ = n > 0;
    old_ = path;
    changed_ = true;
    SetEnvironmentVariableW(L"PATH", (*folder + L";" + path).c_str());
  }
  ~PathWith() {
    if (changed_) SetEnvironmentVariableW(L"PATH", had_ ? old_.c_str() : nullptr);
  }
  PathWith(const PathWith&) = delete;
  PathWith& operator=(const PathWith&) = delete;

 private:
  bool changed_ = false;
  bool had_ = false;
  std::wstring old_;
};

}  // namespace
}  // namespace host::windows

namespace host::edge {

using namespace windows;

std::optional<std::string> loaded_sound_library() {
  HMODULE tone = GetModuleHandleW(L"PanelTone.dll");
  if (tone == nullptr) return std::nullopt;
  wchar_t path[MAX_PATH + 1];
  const DWORD n = GetModuleFileNameW(tone, path, MAX_PATH + 1);
  return narrow(std::wstring(path, n));
}

ResourceUse resource_use() {
  ResourceUse use;
  DWORD handles = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &handles) && handles > 0) {
    use.handles = handles;
  } else {
    // Where the count is not kept (Wine): handle values are handed out lowest free slot first,
    // so the value of a new handle grows with every handle left open.
    HANDLE probe = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    use.handles = reinterpret_cast<std::uintptr_t>(probe) / 4;
    if (probe != nullptr) CloseHandle(probe);
  }
  // Committed private memory, region by region: heaps, stacks and whatever else was allocated.
  MEMORY_BASIC_INFORMATION region{};
  for (const char* at = nullptr;
       VirtualQuery(at, &region, sizeof region) == sizeof region && region.RegionSize > 0;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
      use.private_bytes += region.RegionSize;
    if (static_cast<const char*>(region.BaseAddress) + region.RegionSize < at) break;
  }
  return use;
}

ChildRun run_child(const ChildRequest& request) {
  // Once per process, first clear what checks that were ended from outside left behind.
  static const bool cleared = (clear_abandoned_scratch_folders(), true);
  (void)cleared;
  ChildRun failed;
  ScratchFolder scratch;
  const ScratchLayout& where = scratch.where();
  const std::wstring current = where.current();
  if (!scratch.make()) {
    failed.error = last_error("making a temporary folder");
    return failed;
  }
  wchar_t self[MAX_PATH + 1];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH + 1);
  const std::wstring copy = where.host_copy();
  if (!CopyFileW(std::wstring(self, n).c_str(), copy.c_str(), TRUE)) {
    failed.error = last_error("copying panel_host.exe");
    return failed;
  }
  scratch.made(copy);
  if (request.place != TonePlace::none) {
    const std::wstring tone = request.place == TonePlace::application_directory
                                  ? where.tone_beside_host()
                                  : where.tone_in_current();
    scratch.made(tone);
    if (!write_panel_tone(tone, &failed.error)) return failed;
  }
  const std::wstring answers = where.answers();
  scratch.made(answers);

  std::wstring line = quoted(copy) + L" " + widen(request.command) + L" " +
                      quoted(full_path(widen(request.module))) + L" --answers " + quoted(answers);
  for (const std::string& option : request.options) line += L" " + quoted(widen(option));
  const PathWith path(request.place == TonePlace::current_directory ? &current : nullptr);
  ChildRun run = spawn(line, current, request.wait_seconds, request.load_seconds, answers);
  if (run.ran) run.output = read_answers(answers);
  return run;
}

}  // namespace host::edge
