// The gauge a part's checks drive: loaded, its records walked, placed once. Left connected when
// the part ends, since after a fault the module is called no more, not even its deinit.
#pragma once

#include <optional>
#include <string>

#include "host/check/check_names.h"
#include "host/check/check_report.h"
#include "host/module/gauge_under_test.h"
#include "host/module/platform.h"

namespace host {

// Opens it into `under_test`; when it does not open, both of the part's checks are skipped with
// why, and false is returned.
bool open_for_checks(std::optional<GaugeUnderTest>& under_test, const Platform& platform,
                     const std::string& path, CheckReport& report, const checks::Check& first,
                     const checks::Check& second);

}  // namespace host
