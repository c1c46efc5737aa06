// loading.*, and lifecycle.* where the platform starts child runs: the lifecycle rounds in a copy
// of panel_host with a PanelTone beside it, and a short run with one planted in the current
// directory and on PATH.
#include "host/check/behaviour_checks.h"
#include "host/check/check_parts.h"

namespace host {

namespace {

constexpr const checks::Check& current_directory = checks::named("loading.current-directory");
constexpr const checks::Check& application_directory =
    checks::named("loading.application-directory");

}  // namespace

void loading_checks(const Platform& platform, const std::string& path,
                    const BehaviourOptions& options, CheckReport& report) {
  if (!platform.run_child) {
    lifecycle_checks(platform, path, options, report);
    report.add(current_directory, Verdict::skip,
               "this platform cannot plant a library (Windows only)");
    report.add(application_directory, Verdict::skip,
               "this platform cannot plant a library (Windows only)");
    return;
  }
  // Beside the program: the lifecycle rounds, with a PanelTone the module can really load.
  const PartFindings beside =
      run_part(platform, Part::lifecycle, TonePlace::application_directory, path, options, report);

  // Planted where an attacker could put it: never loaded.
  BehaviourOptions short_run = options;
  short_run.rounds = 3;
  CheckReport ignored;
  const PartFindings planted =
      run_part(platform, Part::lifecycle, TonePlace::current_directory, path, short_run, ignored);
  if (!planted.answered) {
    report.add(current_directory, Verdict::fail, planted.why);
  } else if (planted.tone_rounds > 0) {
    report.add(current_directory, Verdict::fail,
               "loaded the planted " + planted.tone_path + " in " +
                   std::to_string(planted.tone_rounds) +
                   " of 3 rounds; load it with LOAD_LIBRARY_SEARCH_APPLICATION_DIR | "
                   "LOAD_LIBRARY_SEARCH_SYSTEM32");
  } else {
    report.add(current_directory, Verdict::pass, "not loaded in 3 rounds");
  }

  if (!beside.answered) {
    report.add(application_directory, Verdict::skip, "the run beside the program failed");
  } else if (beside.tone_rounds > 0) {
    report.add(application_directory, Verdict::pass,
               beside.tone_path + " loaded after pre-initialize in " +
                   std::to_string(beside.tone_rounds) + " rounds");
  } else if (planted.answered && planted.tone_rounds > 0) {
    report.add(application_directory, Verdict::fail,
               "the module loads a PanelTone from the current directory but not from beside the "
               "program");
  } else {
    report.add(application_directory, Verdict::info,
               "not applicable: the module never loads PanelTone");
  }
}

}  // namespace host
