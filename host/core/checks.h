// The validator behind `panel_host check`: a list of named checks of a module's record shapes,
// each with a verdict and, when it does not pass, what it found.
#pragma once

#include <string>
#include <vector>

#include "host/core/module.h"

namespace host {

enum class Verdict { pass, warn, fail, skip };

struct CheckResult {
  const char* name = "";
  const char* description = "";
  Verdict verdict = Verdict::pass;
  std::string detail;  // what was found; for a skip, why
};

struct CheckInput {
  const ModuleFile* file = nullptr;  // its records and bitmaps
  std::string file_name;             // the module's file name without folder and extension
};

// Reads only: writes nothing into the module and calls none of its functions.
std::vector<CheckResult> run_checks(const CheckInput& input);

const char* verdict_name(Verdict v);

}  // namespace host
