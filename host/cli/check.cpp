#include <random>

#include "host/cli/commands.h"
#include "host/core/validator.h"

namespace host::cli {
namespace {

BehaviourOptions behaviour(const Options& options) {
  BehaviourOptions b;
  b.seed = options.seed ? *options.seed : std::random_device{}() & 0xFFFFFFFFu;
  b.rounds = options.rounds;
  if (options.frames_given) b.frames = options.frames;
  return b;
}

}  // namespace

int check(const Options& options, const Platform& platform, std::ostream& out) {
  const CheckReport report = validate(platform, options.positional[0], behaviour(options));
  if (options.json) {
    write_json(report, out);
  } else {
    write_text(report, out);
  }
  return report.failed() ? 1 : 0;
}

int lifecycle(const Options& options, const Platform& platform, std::ostream& out) {
  CheckReport report;
  const std::string tone =
      lifecycle_checks(platform, options.positional[0], behaviour(options), report);
  write_probe(report, tone, out);
  return report.failed() ? 1 : 0;
}

}  // namespace host::cli
