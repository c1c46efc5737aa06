// `panel_host check`: every check of a module in one report, in this order: the file's structure,
// loading, the records, then what calling it does (values, clicks, lifecycle, safe loading). A
// check that cannot run is skipped with the reason; a module that faults fails that check only.
#pragma once

#include <string>

#include "host/check/behaviour_checks.h"
#include "host/check/check_report.h"
#include "host/module/module.h"

namespace host {

CheckReport validate(const Platform& platform, const std::string& path,
                     const BehaviourOptions& options);

}  // namespace host
