#include <windows.h>

#include "frame/sound_library.h"

namespace frame {
namespace {

// A bare name would also search the current directory and PATH, where anyone can plant a DLL
// that then runs inside the host. Only the host's own directory and System32 are trusted.
void* load_panel_tone() {
  return LoadLibraryExW(L"PanelTone", nullptr,
                        LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void release_panel_tone(void* handle) {
  FreeLibrary(static_cast<HMODULE>(handle));
}

}  // namespace

constinit const SoundLibraryLoader system_sound_loader = {load_panel_tone, release_panel_tone};

}  // namespace frame
