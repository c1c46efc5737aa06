// convention.*: what the thunk saw of every call a part made, answered by each part, judged in the
// parent over all of them.
#include <algorithm>
#include <string_view>

#include "host/check/behaviour_checks.h"
#include "host/module/module_thunk.h"

namespace host {
namespace {

// Rules and checks share an index: the text in log.first[rule] is reported under
// checks::convention[rule]. This holds only the lengths equal, so the two orders must be kept
// alike by hand.
static_assert(std::size(checks::convention) == CONVENTION_COUNT);
static_assert(STACK_DEPTH_LIMIT == 32 * 1024, "convention.stack-depth's description names it");

// convention_answers puts these after the part's name, as in "clicks.convention-calls", and
// convention_checks finds the figures again by the same endings.
constexpr std::string_view CALLS_FIGURE = ".convention-calls";
constexpr std::string_view DEPTH_FIGURE = ".deepest-stack";

bool is_convention(const std::string& name) {
  return std::any_of(std::begin(checks::convention), std::end(checks::convention),
                     [&](const checks::Check* c) { return name == c->name; });
}

}  // namespace

void watch_convention() {
  convention_log() = {};
  measure_stack(true);
}

// Answers only for broken rules. A rule with no text in the log adds nothing, and
// convention_checks takes that silence as a pass where the thunk watches calls.
void convention_answers(const std::string& part, CheckReport& report) {
  measure_stack(false);
  const ConventionLog& log = convention_log();
  report.figure(part + std::string(CALLS_FIGURE), log.calls);
  report.figure(part + std::string(DEPTH_FIGURE), log.deepest);
  for (int rule = 0; rule < CONVENTION_COUNT; ++rule) {
    if (!log.first[rule].empty()) {
      report.add(*checks::convention[rule], Verdict::fail,
                 "the " + part + " part: " + log.first[rule]);
    }
  }
}

// Call it once, after the last part's answers are in the report. It replaces the figures and
// answers of the single parts with one pair of figures and one result per rule.
void convention_checks(CheckReport& report) {
  std::uint64_t calls = 0, deepest = 0;
  std::vector<Figure> figures;
  for (const Figure& f : report.figures) {
    const std::string_view name = f.name;
    if (name.ends_with(CALLS_FIGURE)) {
      // Calls add up over the parts while the depth keeps the largest: 100 calls at 900 bytes and
      // 50 calls at 1200 bytes give 150 calls and a deepest of 1200.
      calls += f.value;
    } else if (name.ends_with(DEPTH_FIGURE)) {
      deepest = std::max(deepest, f.value);
    } else {
      figures.push_back(f);
    }
  }
  report.figures = std::move(figures);
  report.figure("convention.calls", calls);
  report.figure("convention.deepest-stack", deepest);
  std::vector<CheckResult> answered;
  // The predicate also copies each convention answer out before it is removed, so that the results
  // added below do not stand beside those of the single parts.
  std::erase_if(report.results, [&](const CheckResult& r) {
    if (!is_convention(r.name)) return false;
    answered.push_back(r);
    return true;
  });
  for (const checks::Check* check : checks::convention) {
    if (!THUNK_WATCHES_CALLS) {
      report.add(*check, Verdict::skip, "this platform calls the module directly (x86 only)");
      continue;
    }
    std::string broken;
    for (const CheckResult& r : answered) {
      // Several parts can break the same rule; their texts are joined into one detail, and each
      // already names its part.
      if (r.name == check->name) broken += (broken.empty() ? "" : "; ") + r.detail;
    }
    if (!broken.empty()) {
      report.add(*check, Verdict::fail, broken);
    } else if (check == checks::convention[static_cast<int>(Convention::stack_depth)]) {
      report.add(
          *check, Verdict::pass,
          std::to_string(calls) + " calls, the deepest " + std::to_string(deepest) + " bytes");
    } else {
      report.add(*check, Verdict::pass, std::to_string(calls) + " calls");
    }
  }
}

}  // namespace host
