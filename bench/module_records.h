// Where the benchmark finds the gauge's two exported records: linked in (the native build of the
// gauge), or in a shipped .gau mapped into this 32-bit process (mapped_module.cpp).
#pragma once

#include "frame/host_interface.h"

namespace bench {

// Takes what it needs from the front of the arguments; false, with a message, when it cannot.
bool open_module(int& argc, char**& argv);
GAUGESLINKAGE& module_linkage();
IMPORT_TABLE& module_imports();

}  // namespace bench
