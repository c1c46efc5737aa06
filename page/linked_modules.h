// The browser's platform edge: the gauges are linked into the program, so opening a module is
// finding its records by file name, and its bitmaps among the embedded art.
#pragma once

// The commands take the whole platform; the page fills only its loader.
#include <string>
#include <vector>

#include "host/module/platform.h"

namespace host::web {

// Its open() throws HostError for a name that is none of the linked modules.
Platform platform();

// The linked modules' names, as open() takes them.
std::vector<std::string> linked_module_names();

}  // namespace host::web
