// The Windows edge of the host: the real loader, the module's bitmap resources and fault capture.
#pragma once

#include <string>

#include "host/core/module.h"
#include "host/core/platform.h"

namespace host::windows {

// LoadLibraryExW with the module's own folder searched for what it imports; finds Linkage and
// ImportTable. Throws HostError for a missing file, a file that is no 32-bit module, or a
// module without Linkage.
ModuleFile open_module(const std::string& path);

// The module read from its file by the PE reader and mapped by us, never loaded: nothing of it
// runs. The records and bitmaps as open_module gives them; nothing can be called.
ModuleFile read_module(const std::string& path);

// Catches access violations, divisions by zero and the other hardware faults of the calling
// thread while fn runs, and returns to the caller with a description instead of dying.
bool run_shielded(void (*fn)(void*), void* arg, std::string* fault);

// From now on a shielded call of this thread that takes longer than this (0: no limit) is stopped
// and reported as a fault "did not return within ... s".
void limit_calls(unsigned milliseconds);

// The path of the loaded PanelTone.dll, or nullopt.
std::optional<std::string> loaded_sound_library();
// The process's handle count and private bytes.
ResourceUse resource_use();
// A copy of this panel_host.exe in a temporary folder, a PanelTone.dll (carried as a resource)
// beside it or planted in the current directory and on PATH, or none; it answers in a file of
// that folder, which is removed afterwards with everything in it.
ChildRun run_child(const ChildRequest& request);

Platform platform();

}  // namespace host::windows
