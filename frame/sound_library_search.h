// Where PanelTone may be loaded from: the host program's folder and the system folder, never the
// current folder or PATH, where anyone can plant a DLL that then runs inside the host. The loader
// calls are passed in so that the search can be tested without Windows.
#pragma once

#include <cstdint>

namespace frame {

struct LibraryLoaderCalls {
  // LoadLibraryExW(name) restricted to the application and system folders; null when it fails.
  void* (*load_from_safe_folders)(const wchar_t* name);
  // After a failed safe load: whether the loader refused the restriction itself (an old loader).
  bool (*search_flags_refused)();
  void* (*load_file)(const wchar_t* full_path);
  // GetModuleFileNameW(nullptr, ...) and GetSystemDirectoryW: the characters written, or 0 or at
  // least `size` when the buffer cannot hold the whole path.
  std::uint32_t (*program_file)(wchar_t* buffer, std::uint32_t size);
  std::uint32_t (*system_folder)(wchar_t* buffer, std::uint32_t size);
};

// The loaded PanelTone, or null when it is in neither folder.
void* load_panel_tone(const LibraryLoaderCalls& calls);

}  // namespace frame
