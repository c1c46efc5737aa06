// The optional sound library "PanelTone". The modules only load and release it; nothing in it is
// called. The loader is passed in so that the binding can be tested without Windows.
#pragma once

namespace frame {

struct SoundLibraryLoader {
  void* (*load)();                // null when there is no such library
  void (*release)(void* handle);  // never called with null
};

// Windows: PanelTone from the host program's folder or the system folder only
// (sound_library_search.h).
extern const SoundLibraryLoader system_sound_loader;

}  // namespace frame
