/*
 * Checks a module, either in full with the report written as text or JSON, or one part at a time
 * with its answers written as marked lines that a parent process can follow. Both ways build their
 * settings from the command line through the same helper, so level, seed, rounds, frames and time
 * limit follow the same rules in each. The exit code comes from the report: 1 when it has failed,
 * else 0.
 */
#include <fstream>
#include <iomanip>
#include <random>

#include "host/check/check_answers.h"
#include "host/check/check_parts.h"
#include "host/check/validator.h"
#include "host/cli/commands.h"
#include "host/module/module_image.h"

namespace host::cli {
namespace {

// The level fills in every setting first, then the options that were given replace its values.
// options.level must name a known level here, because the lookup's result is dereferenced
// directly.
BehaviourOptions behaviour(const Options& options, const Platform& platform) {
  BehaviourOptions b = behaviour_at(*level_named(options.level));
  // The mask applies only to a freshly drawn seed, keeping it within 32 bits; a seed from the
  // command line is used as it stands.
  b.seed = options.seed ? *options.seed : std::random_device{}() & 0xFFFFFFFFu;
  if (options.rounds_given) b.rounds = options.rounds;
  if (options.frames_given) b.frames = options.frames;
  b.call_seconds = static_cast<unsigned>(options.time_limit);
  // The shield counts in milliseconds: a limit of 5 seconds is passed as 5000.
  platform.shield.limit(b.call_seconds * 1000);
  return b;
}

// What `check --list` prints: every check with its part, then every level.
void write_list(std::ostream& out) {
  out << "checks: name, part, what passing means\n";
  for (const checks::Check& check : checks::ALL) {
    out << "  " << std::left << std::setw(30) << check.name << std::setw(11)
        << part_run(check.part).name << check.description << "\n";
  }
  out << "levels: random values per token, random settings, click actions, lifecycle rounds, "
         "seconds a part may take\n";
  for (const Level& level : LEVELS) {
    out << "  " << std::left << std::setw(10) << level.name << std::right << std::setw(4)
        << level.random_values << std::setw(5) << level.random_settings << std::setw(6)
        << level.click_actions << std::setw(6) << level.rounds << std::setw(6) << level.part_seconds
        << "\n";
  }
}

}  // namespace

int check(const Options& options, const Platform& platform, std::ostream& out) {
  // Answered before positional[0] is read, since the list needs no module.
  if (options.list) {
    write_list(out);
    return 0;
  }
  // A path that names no file is a mistake in the command, not a module that fails its checks.
  require_module_file(options.positional[0]);
  const CheckReport report =
      validate(platform, options.positional[0], behaviour(options, platform));
  if (options.json) {
    write_json(report, out);
  } else {
    write_text(report, out);
  }
  return report.failed() ? 1 : 0;
}

int check_part(const Options& options, const Platform& platform, std::ostream& out) {
  const Part part = part_named(options.command)->part;
  std::ofstream file;
  if (!options.answers.empty()) {
    // Binary mode keeps line ends from being translated on Windows, and trunc drops the answers of
    // an earlier run.
    file.open(options.answers, std::ios::binary | std::ios::trunc);
    if (!file) throw HostError(options.answers + ": cannot write the answers there");
  }
  std::ostream& answers = options.answers.empty() ? out : file;
  const BehaviourOptions b = behaviour(options, platform);
  CheckReport report;
  // Flushed after each answer, so that those already given survive if the module takes the process
  // down later.
  report.on_add = [&answers](const CheckResult& r) { answers << answer_line(r) << std::flush; };
  // Each loading marked in the answers, so that the parent can end a run stuck in one.
  Platform watched = platform;
  watched.open = [&answers, open = platform.open](const std::string& path) {
    answers << LOADING_LINE << std::flush;
    struct Loaded {
      std::ostream& to;
      ~Loaded() { to << LOADED_LINE << std::flush; }
    } loaded{answers};
    // The result is built before `loaded` is destroyed, so the closing mark follows the whole of
    // the loading; a throw from open writes it too.
    return open(path);
  };
  const PartFindings found = run_part_here(watched, part, options.positional[0], b, report);
  for (const Figure& f : report.figures) answers << figure_line(f);
  if (part == Part::records) answers << gauge_line(found.gauge_name);
  if (part == Part::lifecycle) answers << tone_line(found.tone_rounds, found.tone_path);
  // Written last, after a run that returned: answers without this line were cut short.
  answers << END_LINE << std::flush;
  return report.failed() ? 1 : 0;
}

}  // namespace host::cli
