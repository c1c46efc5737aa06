// The Linux edge of the host, for a 32-bit x86 Linux process: our own loader of the shipped .gau
// bytes (a PE mapped by us, its KERNEL32 imports bound to our own few functions), fault capture
// with signals, and child runs of `check` as processes of their own.
#pragma once

#include <optional>
#include <string>

#include "host/core/module.h"
#include "host/core/platform.h"

namespace host::linux_x86 {

// The module mapped and bound by our loader, its DllMain called; finds Linkage and ImportTable.
// Throws HostError for a missing file, a file the load gate refuses, an import the loader does
// not provide (named), a DllMain that fails, or a module without Linkage.
ModuleFile open_module(const std::string& path);

// The module read from its file and laid out by us, never loaded: nothing of it runs.
ModuleFile read_module(const std::string& path);

// Catches segmentation faults, bus errors, illegal instructions, division faults and stack
// overflows of the calling thread while fn runs, and returns with a description instead.
bool run_shielded(void (*fn)(void*), void* arg, std::string* fault);
// From now on a shielded call that takes longer than this (0: no limit) is stopped and reported
// as a fault "did not return within ... s".
void limit_calls(unsigned milliseconds);

// The path of the loaded PanelTone.dll, or nullopt.
std::optional<std::string> loaded_sound_library();
// The process's open file descriptors and private memory.
ResourceUse resource_use();
// A copy of this panel_host in a temporary folder, a PanelTone.dll beside it or planted in the
// current folder and on PATH, or none; it answers in a file of that folder, which is removed
// afterwards with everything the run put there.
ChildRun run_child(const ChildRequest& request);

Platform platform();

}  // namespace host::linux_x86
