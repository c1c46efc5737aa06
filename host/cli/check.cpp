#include <iomanip>

#include "host/cli/commands.h"
#include "host/core/checks.h"

namespace host::cli {

int check(const Options& options, const Platform& platform, std::ostream& out) {
  const std::string& path = options.positional[0];
  const ModuleFile file = platform.open(path);
  std::vector<CheckResult> results;
  call_module(platform.shield, path, "the walk of its records", [&] {
    results = run_checks({&file, module_name(path)});
  });
  int counts[4] = {};
  out << "checking " << path << "\n";
  for (const CheckResult& r : results) {
    ++counts[static_cast<int>(r.verdict)];
    out << "  " << verdict_name(r.verdict) << "  " << std::left << std::setw(22) << r.name
        << std::right << r.description;
    if (!r.detail.empty()) out << ": " << r.detail;
    out << "\n";
  }
  out << "summary  pass " << counts[0] << ", warn " << counts[1] << ", fail " << counts[2]
      << ", skip " << counts[3] << "\n";
  return counts[static_cast<int>(Verdict::fail)] == 0 ? 0 : 1;
}

}  // namespace host::cli
