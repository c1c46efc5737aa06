#include "host/check/check_report.h"

#include <array>
#include <iomanip>
#include <nlohmann/json.hpp>

#include "project_version.h"

namespace host {
namespace {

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

// The length of the well-formed UTF-8 sequence at `at` (1 for ASCII), or 0 when there is none.
std::size_t utf8_length(const std::string& s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  const std::size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (n == 0 || at + n > s.size()) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  }
  const unsigned char second = byte(at + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
    return 0;
  }
  return n;
}

// Control characters and bytes that are no UTF-8 shown as \xNN, so that a module's text can
// neither break a report's lines nor garble a terminal.
std::string printable(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8_length(s, i);
    const auto c = static_cast<unsigned char>(s[i]);
    if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F))) {
      static const char digits[] = "0123456789abcdef";
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 0xF];
      ++i;
    } else {
      out.append(s, i, n);
      i += n;
    }
  }
  return out;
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
  return "?";
}

bool CheckReport::failed() const {
  for (const CheckResult& r : results) {
    if (r.verdict == Verdict::fail) return true;
  }
  return false;
}

void CheckReport::add(std::string name, std::string description, Verdict verdict,
                      std::string detail) {
  results.push_back({std::move(name), std::move(description), verdict, std::move(detail)});
  if (on_add) on_add(results.back());
}

void CheckReport::add(const checks::Check& check, Verdict verdict, std::string detail) {
  add(check.name, check.description, verdict, std::move(detail));
}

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
