// The checks that run module code, in parts. Where the platform can start a process, each part
// runs in a child run of its own that answers in a file of the parent's choosing, apart from the
// output the module prints to: a module that hangs, faults twice or kills its process takes only
// that part with it, and every check the part owed and did not answer is a fail that says why.
#pragma once

#include <string>
#include <vector>

#include "host/check/behaviour_checks.h"
#include "host/check/check_report.h"
#include "host/module/module.h"

namespace host {

// What a part found beside its checks.
struct PartFindings {
  std::string gauge_name;         // records: the gauge header's name, when it could be read
  std::uint64_t tone_rounds = 0;  // lifecycle: how many rounds had a PanelTone loaded
  std::string tone_path;          // lifecycle: the path of that PanelTone
  bool answered = true;           // in a child run: the part ran to its end
  std::string why;                // when it did not: the reason
};

// One part of the checks. `owes` lists the checks the part answers whatever happens: when a child
// run ends early, each one it did not answer fails. `run` runs the part in this process; it is
// null for the parts the parent judges itself (the structure, which it reads, and the calling
// convention, judged from every part's answers). Every part with a `run` is also a hidden command
// of the same name, which is how a child run is told to run it.
struct PartRun {
  Part part;
  const char* name;
  std::vector<const checks::Check*> owes;
  void (*run)(const Platform& platform, const std::string& path, const BehaviourOptions& options,
              CheckReport& report, PartFindings& found);
};
const std::vector<PartRun>& parts();
const PartRun& part_run(Part part);
const PartRun* part_named(const std::string& name);

// Runs the part in this process, its checks into `report` as each ends.
PartFindings run_part_here(const Platform& platform, Part part, const std::string& path,
                           const BehaviourOptions& options, CheckReport& report);

// Runs the part in a child run with the PanelTone placed as asked, where the platform can start
// one, else here.
PartFindings run_part(const Platform& platform, Part part, TonePlace place, const std::string& path,
                      const BehaviourOptions& options, CheckReport& report);

// The arguments that give a child run the same options.
std::vector<std::string> child_arguments(const BehaviourOptions& options);

}  // namespace host
