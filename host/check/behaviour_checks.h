// The checks that call into a module: values, clicks and lifecycle, with random parts driven by
// one seed so that a failure can be replayed. Every call goes through the platform's shield: a
// module that faults fails its check and the validator goes on.
#pragma once

#include <cstdint>
#include <string>

#include "host/check/check_answers.h"
#include "host/check/check_report.h"
#include "host/check/levels.h"
#include "host/module/module.h"
#include "host/module/platform.h"

namespace host {

struct BehaviourOptions {
  std::uint64_t seed = 0;
  int random_values = STANDARD_LEVEL.random_values;  // per token, after the special values
  // Settings in which every token has a random value at once.
  int random_settings = STANDARD_LEVEL.random_settings;
  int click_actions = STANDARD_LEVEL.click_actions;  // presses, holds and releases
  int rounds = STANDARD_LEVEL.rounds;                // lifecycle rounds
  int frames = 3;                                    // frames per placement and round
  const Level* level = &STANDARD_LEVEL;
  unsigned call_seconds = 5;  // the longest one call into the module may take
};
BehaviourOptions behaviour_at(const Level& level);

// values.no-fault, values.repeatable: every value callback with NaN, infinities, denormals, zeros,
// huge, negative and random values on every token the gauge reads (its elements' and those it
// looks up itself), each call made twice. A callback whose call changed the module's writable
// memory keeps state, and its repeats are not compared; any other must repeat its answer and
// the events it sent. The module is loaded, connected and placed once for these.
void value_checks(const Platform& platform, const std::string& path,
                  const BehaviourOptions& options, CheckReport& report);

// clicks.no-fault, clicks.return-zero: random presses over the whole gauge (and a little beyond),
// holds of random frames and releases, with random event results.
void click_checks(const Platform& platform, const std::string& path,
                  const BehaviourOptions& options, CheckReport& report);

// lifecycle.rounds, .sound-library, .handles, .memory, in this process: load, connect, two
// placements, frames, both killed, disconnect, unload; `rounds` times. Also records in `report`'s
// figures how many rounds had a PanelTone loaded after pre-initialize (TONE_ROUNDS_FIGURE) and
// returns its path.
std::string lifecycle_checks(const Platform& platform, const std::string& path,
                             const BehaviourOptions& options, CheckReport& report);

// convention.*: watch_convention() before a part's calls (the thunk then also measures the stack
// each call uses); convention_answers() after them adds what they broke, and how many calls were
// made and the deepest stack one used as figures named after the part; convention_checks(), once
// every part has answered, judges the checks over all of them.
void watch_convention();
void convention_answers(const std::string& part, CheckReport& report);
void convention_checks(CheckReport& report);

// lifecycle.* and loading.*: the lifecycle run of a copy of panel_host with a PanelTone beside
// it, and the safe-loading judgement from that run and one with a PanelTone planted in the
// current directory and on PATH. On a platform that starts no child runs, the lifecycle runs in
// this process and loading.* is skipped.
void loading_checks(const Platform& platform, const std::string& path,
                    const BehaviourOptions& options, CheckReport& report);

}  // namespace host
