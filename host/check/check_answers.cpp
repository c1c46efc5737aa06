/*
 * Turns check results, figures and findings into tab-separated lines and reads such lines back
 * into a report. Each writer passes its free text through flat, so that a tab or line break in it
 * cannot make an extra field or line; the text comes back with blanks in their place. The reader
 * judges each line by its first field, its number of fields and its verdict or number, and counts
 * a line that fits nothing instead of throwing.
 */
#include "host/check/check_answers.h"

#include <optional>
#include <sstream>
#include <vector>

namespace host {
namespace {

std::string flat(std::string s) {
  for (char& c : s) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return s;
}

// There is at least one field, even for an empty line, and a trailing tab gives an empty last one:
// "tone\t0\t" has three fields, so a tone line with an empty path still reads.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
    out.push_back(line.substr(start, tab - start));
  }
  out.push_back(line.substr(start));
  return out;
}

// Digits only: empty text, a sign or a blank gives nothing. 20 digits are the length of the
// largest 64-bit value, 18446744073709551615.
std::optional<std::uint64_t> whole(const std::string& text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return v;
}

// Compares with verdict_name itself, so writing and reading share one spelling.
std::optional<Verdict> verdict_named(const std::string& name) {
  for (int i = 0; i < VERDICT_COUNT; ++i) {
    if (name == verdict_name(static_cast<Verdict>(i))) return static_cast<Verdict>(i);
  }
  return std::nullopt;
}

}  // namespace

std::string answer_line(const CheckResult& r) {
  return "check\t" + std::string(verdict_name(r.verdict)) + "\t" + flat(r.name) + "\t" +
         flat(r.description) + "\t" + flat(r.detail) + "\n";
}

std::string figure_line(const Figure& f) {
  return "figure\t" + flat(f.name) + "\t" + std::to_string(f.value) + "\n";
}

std::string tone_line(std::uint64_t tone_rounds, const std::string& tone_path) {
  return "tone\t" + std::to_string(tone_rounds) + "\t" + flat(tone_path) + "\n";
}

std::string gauge_line(const std::string& gauge_name) {
  return "gauge\t" + flat(gauge_name) + "\n";
}

void write_child_answers(const CheckReport& report, const std::string& tone_path,
                         std::ostream& out) {
  for (const CheckResult& r : report.results) out << answer_line(r);
  std::uint64_t tone_rounds = 0;
  for (const Figure& f : report.figures) {
    out << figure_line(f);
    if (f.name == TONE_ROUNDS_FIGURE) tone_rounds = f.value;
  }
  out << tone_line(tone_rounds, tone_path) << END_LINE;
}

ChildAnswers read_child_answers(const std::string& text) {
  ChildAnswers answers;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Where lines end in CR LF, getline leaves the CR; it would stick to the last field and keep
    // "end" from matching.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string> f = fields(line);
    const std::optional<Verdict> verdict = f.size() == 5 ? verdict_named(f[1]) : std::nullopt;
    std::optional<std::uint64_t> number;
    // The number's place depends on the kind: a tone line has it in f[1], before the path, a
    // figure line in f[2], after the name.
    if (f.size() == 3) number = whole(f[f[0] == "tone" ? 1 : 2]);
    if (f[0] == "check" && verdict) {
      answers.report.add(f[2], f[3], *verdict, f[4]);
    } else if (f[0] == "figure" && number) {
      answers.report.figure(f[1], *number);
    } else if (f[0] == "tone" && number) {
      answers.read = true;
      answers.tone_rounds = *number;
      answers.tone_path = f[2];
    } else if (f[0] == "gauge" && f.size() == 2) {
      answers.gauge_name = f[1];
    } else if (line == "end") {
      answers.ended = true;
    } else if (line + '\n' == LOADING_LINE || line + '\n' == LOADED_LINE) {
      // Known lines that add nothing to the answers, passed over so that they do not count as
      // unreadable. getline took the line break off, so it is put back for the comparison.
      continue;
    } else {
      ++answers.unreadable;
    }
  }
  return answers;
}

}  // namespace host
