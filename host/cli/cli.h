// panel_host's command line, independent of the platform that opens modules.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/module/platform.h"

namespace host::cli {

// Returns the process exit code: 0 done, 1 a failure (bad input, a failed check or expectation),
// 2 a command line that cannot be understood. Errors go to `err` as one line each.
int run(const std::vector<std::string>& args, const Platform& platform, std::ostream& out,
        std::ostream& err);

}  // namespace host::cli
