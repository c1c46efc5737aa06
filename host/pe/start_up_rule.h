// A module runs nothing before the host calls it: no thread-local storage (whose callbacks the
// loader runs), no constructor tables, and no import but KERNEL32, which a C run-time would add.
// A global that needs construction would otherwise be left unbuilt, silently.
#pragma once

#include <optional>
#include <string>

#include "host/pe/pe_image.h"

namespace pe {

// What in the image would run or need a run-time before the host's first call; nullopt when
// nothing does.
std::optional<std::string> start_up_problem(const Image& image);

}  // namespace pe
