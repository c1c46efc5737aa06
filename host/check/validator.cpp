#include "host/check/validator.h"

#include <string_view>
#include <vector>

#include "host/check/check_parts.h"
#include "host/check/structure_checks.h"

namespace host {
namespace {

bool passed(const CheckReport& report, const char* name) {
  for (const CheckResult& r : report.results) {
    if (r.name == name) return r.verdict == Verdict::pass;
  }
  return false;
}

// The groups of the checks that call into the module, skipped as one when it does not load.
std::vector<std::string> calling_groups() {
  std::vector<std::string> groups;
  for (const checks::Check& check : checks::ALL) {
    if (check.part == Part::structure || check.part == Part::records) continue;
    const std::string_view name = check.name;
    const std::string group(name.substr(0, name.find('.')));
    if (groups.empty() || groups.back() != group) groups.push_back(group);
  }
  return groups;
}

}  // namespace

CheckReport validate(const Platform& platform, const std::string& path,
                     const BehaviourOptions& options) {
  CheckReport report;
  report.module = path;
  report.seed = options.seed;

  // The file first: what the loader cannot safely take is never given to it.
  const pe::ReadResult image = pe::read(path);
  const std::optional<std::string> refusal = load_refusal(image);

  // Loading and the records next: the export name is checked against the gauge's own name.
  CheckReport records;
  std::string gauge_name;
  if (refusal) {
    records.add(checks::load_module, Verdict::skip, "not given to the loader: " + *refusal);
  } else {
    gauge_name =
        run_part(platform, Part::records, TonePlace::none, path, options, records).gauge_name;
  }
  structure_checks({&image, file_name_of(path), gauge_name}, report);
  for (CheckResult& r : records.results) report.results.push_back(std::move(r));

  if (!passed(report, checks::load_module.name)) {
    for (const std::string& group : calling_groups()) {
      report.add(
          group, "the checks that call into the module", Verdict::skip,
          refusal ? "the module did not load: not given to the loader" : "the module did not load");
    }
    return report;
  }
  run_part(platform, Part::values, TonePlace::none, path, options, report);
  run_part(platform, Part::clicks, TonePlace::none, path, options, report);
  loading_checks(platform, path, options, report);
  convention_checks(report);
  return report;
}

}  // namespace host
