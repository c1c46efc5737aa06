/*
 * Runs the checks that call module code, one part at a time, from a table that pairs each part
 * with the checks it owes and the function that runs it. run_part starts a child run when the
 * platform offers one and otherwise falls back to run_part_here. The child's output is parsed into
 * answers, which are merged into the parent's report. Owed checks with no answer are then added as
 * fails, except a records walk whose module is known not to have loaded.
 */
#include "host/check/check_parts.h"

#include "host/basics/error.h"
#include "host/check/record_checks.h"
#include "host/module/module_call.h"

namespace host {
namespace {

// The pointer leads into report.results, so it holds only until that vector changes. With
// duplicate names the first result wins; null means no result has the name.
const CheckResult* find(const CheckReport& report, const char* name) {
  for (const CheckResult& r : report.results) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

// A failed load returns before records_walk is answered. run_part allows for that: it does not
// count the walk as missing after a load that did not pass.
void records_part(const Platform& platform, const std::string& path, const BehaviourOptions&,
                  CheckReport& report, PartFindings& found) {
  ModuleFile file;
  try {
    file = open_module_shielded(platform, path);
  } catch (const HostError& e) {
    report.add(checks::load_module, Verdict::fail, e.what());
    return;
  }
  report.add(checks::load_module, Verdict::pass);
  // Filled inside the call but added to the report only after the walk has ended, so a failure
  // midway gives one failed records_walk and no partial results.
  std::vector<CheckResult> results;
  try {
    call_module(platform.shield, path, "the walk of its records", [&] {
      results = run_checks({&file, module_name(path)});
      const HeaderTable table = read_header_table(*file.linkage);
      // Only the first header gives the name. It is copied into found here, while the module is
      // still loaded, because the unload below comes before the caller reads it.
      if (!table.headers.empty() && table.headers.front()->gauge_name != nullptr) {
        found.gauge_name = table.headers.front()->gauge_name;
      }
    });
  } catch (const HostError& e) {
    report.add(checks::records_walk, Verdict::fail, e.what());
    return;
  }
  report.add(checks::records_walk, Verdict::pass);
  for (CheckResult& r : results) report.add(r.name, r.description, r.verdict, r.detail);
  try {
    unload(file, path, platform.shield);
  } catch (const HostError&) {
    // The lifecycle part, which loads and unloads the module again and again, reports it.
  }
}

// Added to the child's per-call limit: with call_seconds at 10, the parent waits 15 s for the
// load.
constexpr unsigned LOAD_MARGIN_SECONDS = 5;

// Codes from 0 to 255 read as decimal, all others as eight hex digits, the usual form of Windows
// exception codes: 3 gives "3", -1073741819 gives "0xc0000005".
std::string exit_text(int code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(code));
  return code >= 0 && code < 256 ? std::to_string(code) : text;
}

// Why a child run did not answer a check it owed.
std::string unanswered(const ChildRun& run, const ChildAnswers& answers, unsigned wait_seconds,
                       unsigned load_seconds) {
  // The first match wins, so the order ranks the causes, from a run that never started down to a
  // plain early exit. A run with both load_timed_out and timed_out set is told as a load that
  // hung.
  if (!run.ran) return "could not run a copy of panel_host: " + run.error;
  if (run.load_timed_out) {
    return "the module's loading did not end within " + std::to_string(load_seconds) +
           " s (its DllMain did not return) and the run was ended";
  }
  if (run.timed_out) {
    return "the run did not finish within " + std::to_string(wait_seconds) + " s and was ended";
  }
  if (run.exit_code == STUCK_CALL_EXIT) {
    return "the run ended before this check: a call into the module did not return and could "
           "not be stopped";
  }
  if (answers.unreadable > 0) return "unreadable answer from the run";
  const std::string ended =
      run.ended_by.empty() ? "exit code " + exit_text(run.exit_code) : run.ended_by;
  return "the run ended before this check (" + ended + ")";
}

}  // namespace

// Fields not set here, such as the seed, the frames and call_seconds, keep their defaults. The
// level is kept as a pointer, so it must outlive the options, as the entries of LEVELS do.
BehaviourOptions behaviour_at(const Level& level) {
  BehaviourOptions b;
  b.random_values = level.random_values;
  b.random_settings = level.random_settings;
  b.click_actions = level.click_actions;
  b.rounds = level.rounds;
  b.level = &level;
  return b;
}

const std::vector<PartRun>& parts() {
  // Built on the first call and then shared, so the references and pointers that part_run and
  // part_named hand out stay valid while the program runs.
  static const std::vector<PartRun> table = {
      {Part::structure, "structure", {}, nullptr},
      // records.walk only once the module loaded.
      {Part::records, "records", {&checks::load_module, &checks::records_walk}, records_part},
      {Part::values,
       "values",
       {&checks::values_no_fault, &checks::values_repeatable},
       [](const Platform& platform, const std::string& path, const BehaviourOptions& options,
          CheckReport& report, PartFindings&) { value_checks(platform, path, options, report); }},
      {Part::clicks,
       "clicks",
       {&checks::clicks_no_fault, &checks::clicks_return_zero},
       [](const Platform& platform, const std::string& path, const BehaviourOptions& options,
          CheckReport& report, PartFindings&) { click_checks(platform, path, options, report); }},
      {Part::calls, "calls", {}, nullptr},
      {Part::lifecycle,
       "lifecycle",
       {&checks::lifecycle_rounds, &checks::lifecycle_sound_library, &checks::lifecycle_handles,
        &checks::lifecycle_memory},
       [](const Platform& platform, const std::string& path, const BehaviourOptions& options,
          CheckReport& report, PartFindings& found) {
         // The path comes back as the return value but the round count only as a figure, so it is
         // picked out of the report. It stays 0 when no such figure was written.
         found.tone_path = lifecycle_checks(platform, path, options, report);
         for (const Figure& f : report.figures) {
           if (f.name == TONE_ROUNDS_FIGURE) found.tone_rounds = f.value;
         }
       }},
  };
  return table;
}

// A part outside the table throws, while part_named answers an unknown name with null and leaves
// the decision to its caller.
const PartRun& part_run(Part part) {
  for (const PartRun& p : parts()) {
    if (p.part == part) return p;
  }
  throw HostError("no part runs these checks");
}

const PartRun* part_named(const std::string& name) {
  for (const PartRun& p : parts()) {
    if (name == p.name) return &p;
  }
  return nullptr;
}

// options.level must not be null. The counts of random values, random settings and click actions
// are not passed themselves; only the level's name stands for them.
std::vector<std::string> child_arguments(const BehaviourOptions& options) {
  return {"--seed",       std::to_string(options.seed),
          "--rounds",     std::to_string(options.rounds),
          "--frames",     std::to_string(options.frames),
          "--level",      options.level->name,
          "--time-limit", std::to_string(options.call_seconds)};
}

PartFindings run_part_here(const Platform& platform, Part part, const std::string& path,
                           const BehaviourOptions& options, CheckReport& report) {
  PartFindings found;
  // This clears the convention log and turns stack measuring on, so it must come before the part's
  // first call. Without it, a second part run in the same process would report the first part's
  // calls again.
  watch_convention();
  // `run` is called without a test for null, so the structure and calls parts must not be given to
  // this function.
  part_run(part).run(platform, path, options, report, found);
  convention_answers(part_run(part).name, report);
  return found;
}

PartFindings run_part(const Platform& platform, Part part, TonePlace place, const std::string& path,
                      const BehaviourOptions& options, CheckReport& report) {
  // In this process `place` has no effect, and `answered` keeps its default of true.
  if (!platform.run_child) return run_part_here(platform, part, path, options, report);
  const unsigned wait = options.level->part_seconds;
  // Loading runs the module's DllMain, which the child holds to its own per-call time limit. The
  // parent allows a few seconds more, so that it ends the child only when the child's own limit
  // failed to stop a DllMain that hangs.
  const unsigned load_limit = options.call_seconds + LOAD_MARGIN_SECONDS;
  const ChildRun run = platform.run_child(
      {place, part_run(part).name, path, child_arguments(options), wait, load_limit});
  const ChildAnswers answers = run.ran ? read_child_answers(run.output) : ChildAnswers{};
  PartFindings found;
  found.gauge_name = answers.gauge_name;
  found.tone_rounds = answers.tone_rounds;
  found.tone_path = answers.tone_path;
  // One unreadable answer is enough to call the run unanswered even if it reached its end, because
  // it may have been the answer to an owed check.
  found.answered = answers.ended && answers.unreadable == 0;
  if (!found.answered) found.why = unanswered(run, answers, wait, load_limit);
  // Pushed directly, not through add, so on_add is not called for a child's results. Figures go
  // through figure(), which overwrites an earlier value of the same name.
  for (const CheckResult& r : answers.report.results) report.results.push_back(r);
  for (const Figure& f : answers.report.figures) report.figure(f.name, f.value);
  const CheckResult* load = find(answers.report, checks::load_module.name);
  for (const checks::Check* check : part_run(part).owes) {
    // Looked up in the child's own answers, not in the merged report, so a result of the same name
    // from an earlier run cannot hide a gap.
    if (find(answers.report, check->name) != nullptr) continue;
    // The walk is excused only when the load was answered and did not pass. If the load has no
    // answer either, `load` is null and both checks fail.
    if (check == &checks::records_walk && load != nullptr && load->verdict != Verdict::pass) {
      continue;
    }
    // A run can end properly and still leave out an owed check. `why` is empty then, so a fixed
    // text takes its place.
    report.add(*check, Verdict::fail, found.answered ? "the run did not answer it" : found.why);
  }
  return found;
}

}  // namespace host
