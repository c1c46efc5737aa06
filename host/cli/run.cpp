/*
 * Runs a scenario script, the second file argument, against the gauge module named by the first.
 * It prints each failure, each saved picture and a closing count, and returns 0 only when no
 * expectation failed.
 */
#include "host/cli/commands.h"
#include "host/files/files.h"
#include "host/module/gauge_under_test.h"
#include "host/scenarios/scenario_run.h"

namespace host::cli {

int run_scenario(const Options& options, const Platform& platform, std::ostream& out) {
  const std::string& script = options.positional[1];
  // The scenario is read and parsed before the module is touched: a typo costs nothing.
  const std::vector<scenario::Line> lines =
      scenario::parse(read_text_file(script, "a scenario"), script);
  GaugeUnderTest under_test(platform, options.positional[0]);
  require_drawable(under_test.gauge);
  // The variables are set before connect, so they are in place when the gauge starts.
  apply_sets(options, under_test.session);
  under_test.connect();
  const scenario::Outcome outcome =
      scenario::run(lines, script, under_test.placement, under_test.session);
  // Unloading comes before the report: if it throws, no results are printed.
  under_test.unload();
  for (const std::string& failure : outcome.failures) out << failure << "\n";
  for (const scenario::SavedPicture& p : outcome.saved) {
    out << "wrote " << p.path << " (" << p.width << " x " << p.height << ")\n";
  }
  // With 5 expectations and 2 failures this prints "3 of 5 expectations held".
  out << script << ": " << outcome.expectations - static_cast<int>(outcome.failures.size())
      << " of " << outcome.expectations << " expectations held\n";
  return outcome.failures.empty() ? 0 : 1;
}

}  // namespace host::cli
