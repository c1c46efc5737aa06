/*
 * Binds the PanelTone search to the real Windows calls: load passes the table to load_panel_tone,
 * and release drops the module reference behind the handle.
 */
#include <windows.h>

#include "frame/sound_library.h"
#include "frame/sound_library_search.h"

namespace frame {
namespace {

void* load_from_safe_folders(const wchar_t* name) {
  return LoadLibraryExW(name, nullptr,
                        LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// Loaders without the search update reject the flags outright.
bool search_flags_refused() {
  // Must run straight after the failed load, on the same thread, since another Windows call may
  // overwrite the last error.
  return GetLastError() == ERROR_INVALID_PARAMETER;
}

// PanelTone's own dependencies are then looked for beside it first.
void* load_file(const wchar_t* full_path) {
  return LoadLibraryExW(full_path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

std::uint32_t program_file(wchar_t* buffer, std::uint32_t size) {
  return GetModuleFileNameW(nullptr, buffer, size);
}

std::uint32_t system_folder(wchar_t* buffer, std::uint32_t size) {
  return GetSystemDirectoryW(buffer, size);
}

// Filled by position: both loaders share one signature, as do both path calls, so a swapped pair
// would still compile.
constinit const LibraryLoaderCalls kernel32_calls = {
    load_from_safe_folders, search_flags_refused, load_file, program_file, system_folder,
};

void* load() {
  return load_panel_tone(kernel32_calls);
}

void release(void* handle) {
  FreeLibrary(static_cast<HMODULE>(handle));
}

}  // namespace

constinit const SoundLibraryLoader system_sound_loader = {load, release};

}  // namespace frame
