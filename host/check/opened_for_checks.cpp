/*
 * Builds the gauge in the caller's optional and turns a HostError into two skips: the error's text
 * on the first check, a short note on the second.
 */
#include "host/check/opened_for_checks.h"

#include "host/basics/error.h"

namespace host {

bool open_for_checks(std::optional<GaugeUnderTest>& under_test, const Platform& platform,
                     const std::string& path, CheckReport& report, const checks::Check& first,
                     const checks::Check& second) {
  try {
    under_test.emplace(platform, path);
    under_test->disconnect_on_exit = false;
    return true;
  } catch (const HostError& e) {
    report.add(first, Verdict::skip, e.what());
    report.add(second, Verdict::skip, "the gauge did not open");
    return false;
  }
}

}  // namespace host
