/*
 * Checks one module in stages and returns a single report. The file is read as data first, and
 * only if load_refusal finds nothing is it opened and its records walked under the shield. The
 * structure checks come after that walk, because they take the gauge name it finds, and the checks
 * that call into the module run last, only if it loaded.
 */
#include "host/core/validator.h"

#include "host/core/checks.h"
#include "host/core/error.h"
#include "host/core/structure_checks.h"

namespace host {
namespace {

// Cuts after the last slash of either kind; a path without one is returned whole.
std::string file_name_of(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CheckReport validate(const Platform& platform, const std::string& path,
                     const BehaviourOptions& options) {
  CheckReport report;
  report.module = path;
  report.seed = options.seed;

  // The file first: what the loader cannot safely take is never given to it.
  const pe::ReadResult image = platform.read_image ? platform.read_image(path) : pe::read(path);
  const std::optional<std::string> refusal = load_refusal(image);

  // Loading and the records next: the export name is checked against the gauge's own name.
  const char* load_description = "the Windows loader loads it and it exports Linkage";
  const char* walk_description = "the records can be read without a fault";
  // Kept apart from report so that the structure checks, which run later, still come first in it.
  CheckReport records;
  // Stays empty when the module did not load, the walk failed before reaching the name, or there
  // is no named first header.
  std::string gauge_name;
  bool loaded = false;
  if (refusal) {
    records.add("load.module", load_description, Verdict::skip,
                "not given to the loader: it " + *refusal);
  } else {
    try {
      const ModuleFile file = platform.open(path);
      records.add("load.module", load_description, Verdict::pass);
      // Set before the walk: a fault in the records fails records.walk, but the checks that call
      // into the module still run.
      loaded = true;
      std::vector<CheckResult> found;
      try {
        // The walk follows the module's own pointers, so it runs under the shield. Its results go
        // to found and are added only if the whole walk returns.
        call_module(platform.shield, path, "the walk of its records", [&] {
          found = run_checks({&file, module_name(path)});
          const HeaderTable table = read_header_table(*file.linkage);
          if (!table.headers.empty() && table.headers.front()->gauge_name != nullptr) {
            // Copied into the host's own string, since file ends with this try block and the name
            // is used after it.
            gauge_name = table.headers.front()->gauge_name;
          }
        });
        records.add("records.walk", walk_description, Verdict::pass);
        for (CheckResult& r : found) records.results.push_back(std::move(r));
      } catch (const HostError& e) {
        records.add("records.walk", walk_description, Verdict::fail, e.what());
      }
    } catch (const HostError& e) {
      records.add("load.module", load_description, Verdict::fail, e.what());
    }
  }

  structure_checks({&image, file_name_of(path), gauge_name}, report);
  for (CheckResult& r : records.results) report.results.push_back(std::move(r));

  if (!loaded) {
    // Each group still gets a skip entry, so the report shows what was not checked instead of
    // leaving it out.
    for (const char* group : {"values", "clicks", "lifecycle", "loading"}) {
      report.add(
          group, "the checks that call into the module", Verdict::skip,
          refusal ? "the module did not load: not given to the loader" : "the module did not load");
    }
    return report;
  }
  value_checks(platform, path, options, report);
  click_checks(platform, path, options, report);
  planted_checks(platform, path, options, report);
  return report;
}

}  // namespace host
