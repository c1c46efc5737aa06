// The record checks of `panel_host check`: named checks of a module's record shapes, each with a
// verdict and, when it does not pass, what it found.
#pragma once

#include <string>
#include <vector>

#include "host/check/check_report.h"
#include "host/module/module.h"

namespace host {

struct CheckInput {
  const ModuleFile* file = nullptr;  // its records and bitmaps
  std::string file_name;             // the module's file name without folder and extension
};

// Reads only: writes nothing into the module and calls none of its functions.
std::vector<CheckResult> run_checks(const CheckInput& input);

}  // namespace host
