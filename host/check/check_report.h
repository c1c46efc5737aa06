// What `panel_host check` finds: named checks, each with a verdict and the reason, and the figures
// that say how hard each was tried (calls made, rounds run). Written as text or as JSON.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/check/check_names.h"

namespace host {

// info: nothing wrong, but worth a reader's note (a legal dark frame, a check that does not apply).
enum class Verdict { pass, info, warn, fail, skip };
inline constexpr int VERDICT_COUNT = 5;

struct CheckResult {
  std::string name;         // group.check, e.g. "values.repeatable"
  std::string description;  // what passing means, one line
  Verdict verdict = Verdict::pass;
  std::string detail;  // what was found; for a skip, why
};

struct Figure {
  std::string name;  // e.g. "values.calls"
  std::uint64_t value = 0;
};

// The lifecycle part's rounds with a PanelTone loaded after pre-initialize, which the loading
// checks judge.
inline constexpr const char* TONE_ROUNDS_FIGURE = "lifecycle.tone-rounds";

struct CheckReport {
  std::string module;  // as given on the command line
  std::uint64_t seed = 0;
  std::vector<CheckResult> results;
  std::vector<Figure> figures;
  // Called with each check as it is added, so that a child run answers as it goes.
  std::function<void(const CheckResult&)> on_add;

  bool failed() const;
  void add(std::string name, std::string description, Verdict verdict, std::string detail = {});
  void add(const checks::Check& check, Verdict verdict, std::string detail = {});
  void figure(const std::string& name, std::uint64_t value);
};

const char* verdict_name(Verdict v);

// "checking MODULE (seed N)", a line per check, the figures and a summary line.
void write_text(const CheckReport& report, std::ostream& out);
// One JSON object: module, seed, checks (name, description, verdict, detail), figures, summary.
void write_json(const CheckReport& report, std::ostream& out);

}  // namespace host
