// What a native edge of the host defines: the same functions on Windows (host/windows: the real
// loader, structured exceptions, child processes of the real panel_host.exe) and on 32-bit Linux
// (host/linux: our own loader of the same .gau bytes, signals, child processes of its own). A
// build links one of them; the page has no native edge.
#pragma once

#include <optional>
#include <string>

#include "host/module/module.h"
#include "host/module/platform.h"

namespace host::edge {

// The module loaded as the platform loads a DLL, its DllMain called; finds Linkage and
// ImportTable. Throws HostError for a missing file, a file the load gate refuses or the loader
// cannot load (and why), or a module without Linkage.
ModuleFile open_module(const std::string& path);

// Catches the hardware faults of the calling thread while fn runs (access violations, divisions
// by zero, illegal instructions, a stack overflow) and returns with a description instead of
// dying.
bool run_shielded(void (*fn)(void*), void* arg, std::string* fault);
// From now on a shielded call of this thread that takes longer than this (0: no limit) is stopped
// and reported as a fault "did not return within ... s".
void limit_calls(unsigned milliseconds);

// The path of the loaded PanelTone.dll, or nullopt.
std::optional<std::string> loaded_sound_library();
// The process's handles (open file descriptors on Linux) and private bytes.
ResourceUse resource_use();
// A copy of this panel_host in a temporary folder, a PanelTone.dll beside it or planted in the
// current directory and on PATH, or none; it answers in a file of that folder, which is removed
// afterwards with everything the run put there.
ChildRun run_child(const ChildRequest& request);

// The functions above, gathered into the Platform that the commands take. Reading a module
// without loading it needs no platform code: that slot is the portable read_module_image.
Platform platform();

}  // namespace host::edge
