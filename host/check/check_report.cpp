/*
 * Collects check results and figures in a report and writes them as text or as JSON. Adding a
 * result stores it and then tells the listener, if one is set, while a figure keeps one value per
 * name. Both writers leave the report unchanged and share the same tally and verdict names, so
 * their summaries agree.
 */
#include "host/check/check_report.h"

#include <array>
#include <iomanip>
#include <nlohmann/json.hpp>

#include "host/basics/text.h"
#include "project_version.h"

namespace host {
namespace {

// Indexed by the enum's value, so n[0] to n[4] in both writers mean pass, info, warn, fail and
// skip in that order. A new verdict needs VERDICT_COUNT raised and both summaries extended;
// reordering the enum would mislabel the counts.
std::array<int, VERDICT_COUNT> count(const CheckReport& report) {
  std::array<int, VERDICT_COUNT> counts{};
  for (const CheckResult& r : report.results) ++counts[static_cast<std::size_t>(r.verdict)];
  return counts;
}

// Whatever bytes a module's names and texts hold, the library writes valid JSON: invalid UTF-8
// becomes U+FFFD.
std::string json_string(const std::string& s) {
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

const char* verdict_name(Verdict v) {
  switch (v) {
    case Verdict::pass:
      return "pass";
    case Verdict::info:
      return "info";
    case Verdict::warn:
      return "warn";
    case Verdict::fail:
      return "fail";
    case Verdict::skip:
      return "skip";
  }
  // Reached only by a value that is none of the enumerators, such as one cast from a number.
  return "?";
}

// Only a fail counts: a report of warnings and skips, or an empty one, has not failed.
bool CheckReport::failed() const {
  for (const CheckResult& r : results) {
    if (r.verdict == Verdict::fail) return true;
  }
  return false;
}

void CheckReport::add(std::string name, std::string description, Verdict verdict,
                      std::string detail) {
  results.push_back({std::move(name), std::move(description), verdict, std::move(detail)});
  // The listener gets the stored result because the parameters have been moved from by now. The
  // reference holds only until results grows again, so a listener that needs the result later must
  // copy it.
  if (on_add) on_add(results.back());
}

void CheckReport::add(const checks::Check& check, Verdict verdict, std::string detail) {
  add(check.name, check.description, verdict, std::move(detail));
}

// Sets the value and does not sum: 3 and then 5 under one name leaves 5, in the place where the 3
// stood.
void CheckReport::figure(const std::string& name, std::uint64_t value) {
  for (Figure& f : figures) {
    if (f.name == name) {
      f.value = value;
      return;
    }
  }
  figures.push_back({name, value});
}

void write_text(const CheckReport& report, std::ostream& out) {
  out << "checking " << printable(report.module) << " (seed " << report.seed
      << "; replay with --seed " << report.seed << ")\n";
  for (const CheckResult& r : report.results) {
    // The width applies to the name alone and pads without cutting: "values.repeatable" has 17
    // characters and gets 13 spaces. Left alignment would stay on the stream, so it is set back to
    // right after the name.
    out << "  " << verdict_name(r.verdict) << "  " << std::left << std::setw(30)
        << printable(r.name) << std::right << printable(r.description);
    if (!r.detail.empty()) out << ": " << printable(r.detail);
    out << "\n";
  }
  if (!report.figures.empty()) {
    out << "figures ";
    for (std::size_t i = 0; i < report.figures.size(); ++i) {
      out << (i == 0 ? " " : ", ") << printable(report.figures[i].name) << " "
          << report.figures[i].value;
    }
    out << "\n";
  }
  const std::array<int, VERDICT_COUNT> n = count(report);
  out << "summary  " << report.results.size() << " checks: pass " << n[0] << ", info " << n[1]
      << ", warn " << n[2] << ", fail " << n[3] << ", skip " << n[4] << "\n";
}

void write_json(const CheckReport& report, std::ostream& out) {
  out << "{\"module\": " << json_string(report.module) << ", \"seed\": " << report.seed
      << ", \"panel_host\": \"" << PROJECT_VERSION << "\",\n \"checks\": [";
  for (std::size_t i = 0; i < report.results.size(); ++i) {
    const CheckResult& r = report.results[i];
    // The separator goes before each entry but the first, so no comma trails the last one and an
    // empty list is still valid JSON. The verdict needs no escaping because it is one of
    // verdict_name's fixed words.
    out << (i == 0 ? "\n" : ",\n") << "  {\"name\": " << json_string(r.name) << ", \"verdict\": \""
        << verdict_name(r.verdict) << "\", \"description\": " << json_string(r.description)
        << ", \"detail\": " << json_string(r.detail) << "}";
  }
  out << "],\n \"figures\": {";
  for (std::size_t i = 0; i < report.figures.size(); ++i) {
    out << (i == 0 ? "" : ", ") << json_string(report.figures[i].name) << ": "
        << report.figures[i].value;
  }
  const std::array<int, VERDICT_COUNT> n = count(report);
  out << "},\n \"summary\": {\"checks\": " << report.results.size() << ", \"pass\": " << n[0]
      << ", \"info\": " << n[1] << ", \"warn\": " << n[2] << ", \"fail\": " << n[3]
      << ", \"skip\": " << n[4] << ", \"failed\": " << (report.failed() ? "true" : "false")
      << "}}\n";
}

}  // namespace host
