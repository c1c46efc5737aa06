// The answers of a child run of `check`: one line per check, figure and finding, fields separated
// by tabs, written as each check ends and closed by an end line, in a file of the parent's
// choosing rather than on the output the module prints to. The parent believes only well-formed
// lines.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "host/check/check_report.h"
#include "host/module/platform.h"

namespace host {

std::string answer_line(const CheckResult& result);
std::string figure_line(const Figure& figure);
std::string tone_line(std::uint64_t tone_rounds, const std::string& tone_path);
std::string gauge_line(const std::string& gauge_name);
inline constexpr const char* END_LINE = "end\n";

// What a child run answered.
struct ChildAnswers {
  bool read = false;  // it said which PanelTone it saw: the lifecycle ran to its end
  CheckReport report;
  std::uint64_t tone_rounds = 0;
  std::string tone_path;
  std::string gauge_name;
  bool ended = false;  // the end line came
  int unreadable = 0;  // lines that were not answers
};

// A whole report in the line form, then the PanelTone line and the end line.
void write_child_answers(const CheckReport& report, const std::string& tone_path,
                         std::ostream& out);
ChildAnswers read_child_answers(const std::string& text);

}  // namespace host
