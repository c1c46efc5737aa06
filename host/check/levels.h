// How hard `check` tries: the counts of values, clicks and lifecycle rounds, and how long a run
// of one part may take in all. The option defaults, the help and `check --list` read this table;
// host/GUIDE.md's table of levels is held to that list by a test.
#pragma once

#include <string>

namespace host {

struct Level {
  const char* name;
  int random_values;
  int random_settings;
  int click_actions;
  int rounds;
  unsigned part_seconds;
};
inline constexpr Level LEVELS[] = {
    {"quick", 4, 8, 200, 20, 300},
    {"standard", 24, 48, 1500, 200, 600},
    {"deep", 96, 192, 6000, 1000, 1800},
};
inline constexpr const Level& STANDARD_LEVEL = LEVELS[1];

// Inline: the command line checks --level wherever it is parsed, without the validator.
inline const Level* level_named(const std::string& name) {
  for (const Level& level : LEVELS) {
    if (name == level.name) return &level;
  }
  return nullptr;
}

// "quick, standard (default) or deep", for the help.
inline std::string level_choices() {
  std::string text;
  for (const Level& level : LEVELS) {
    if (!text.empty()) text += &level == std::end(LEVELS) - 1 ? " or " : ", ";
    text += level.name;
    if (&level == &STANDARD_LEVEL) text += " (default)";
  }
  return text;
}

}  // namespace host
