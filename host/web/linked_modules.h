// The browser's platform edge: the gauges are linked into the program, so opening a module is
// finding its records by file name, and its bitmaps among the embedded art.
#pragma once

#include <string>
#include <vector>

#include "host/core/module.h"

namespace host::web {

// Throws HostError for a name that is none of the linked modules.
Platform platform();

// The names of the linked modules, as their .gau files are named.
std::vector<std::string> linked_module_names();

}  // namespace host::web
