// lifecycle.* in this process: rounds of load, placements, frames, kill and unload.
#include "host/basics/error.h"
#include "host/check/behaviour_checks.h"
#include "host/module/gauge_under_test.h"
#include "host/module/host_session.h"
#include "host/module/placement.h"

namespace host {
namespace {

// Both slacks are for the whole growth since the warm-up, not for each round. At 200 rounds the
// warm-up is 10, so one handle leaked per round adds 190 and goes far past 8.
constexpr std::uint64_t HANDLE_SLACK = 8;
constexpr std::uint64_t MEMORY_SLACK = 2u << 20;  // 2 MiB

std::string growth_text(std::uint64_t before, std::uint64_t after, const char* unit) {
  return std::to_string(before) + unit + " after the warm-up, " + std::to_string(after) + unit +
         " after the last round";
}

}  // namespace

// Answers all four lifecycle checks on every path: after a fault the rounds check fails and the
// other three are skipped. Returns the path of the first PanelTone seen, even after a fault, or an
// empty string if there was none.
std::string lifecycle_checks(const Platform& platform, const std::string& path,
                             const BehaviourOptions& options, CheckReport& report) {
  const int rounds = std::max(1, options.rounds);
  // A quarter of the rounds, held between 1 and 10: 200 rounds give 10, 20 give 5. A single round
  // gives 1, which leaves no later round to compare with.
  const int warm_up = std::min(10, std::max(1, rounds / 4));
  int round = 0;
  std::string fault;
  std::uint64_t tone_rounds = 0, leaked_rounds = 0;
  int first_leak = 0;
  std::string tone_path;
  ResourceUse before, after;
  // What the platform can see of the process; the page and a linked fixture see none of it.
  const bool sees_libraries = static_cast<bool>(platform.sound_library);
  const bool counts_use = static_cast<bool>(platform.resource_use);
  // Where the platform cannot see libraries this is an empty optional, so no round counts as
  // loaded or leaked.
  const auto loaded_tone = [&] {
    return sees_libraries ? platform.sound_library() : std::optional<std::string>();
  };
  try {
    for (round = 1; round <= rounds; ++round) {
      {
        // The inner block destroys this object and the second placement before resource use is
        // read, so the host's own objects for the round do not count as growth.
        GaugeUnderTest under_test(platform, path);
        under_test.disconnect_on_exit = false;
        under_test.connect();
        Placement& first = under_test.placement;
        // Both placements begin before either ends, so whatever the module shares between them has
        // two users at once.
        Placement second = make_placement(under_test.gauge, platform.shield);
        begin_life(first);
        begin_life(second);
        if (const std::optional<std::string> tone = loaded_tone()) {
          ++tone_rounds;
          if (tone_path.empty()) tone_path = *tone;
        }
        for (int f = 0; f < options.frames; ++f) {
          run_frame(first);
          run_frame(second);
        }
        end_life(first);
        end_life(second);
        // Asked only after both placements have ended, because until then one of them may still
        // rightly hold the library, and before the module is unloaded.
        if (loaded_tone()) {
          // The old count is compared, so only the first leaking round is remembered.
          if (leaked_rounds++ == 0) first_leak = round;
        }
        under_test.unload();
      }
      // Comparing with the end of the warm-up, not with the start, leaves out what the first
      // rounds set up once and keep. With 200 rounds the readings follow rounds 10 and 200.
      if (counts_use && round == warm_up) before = platform.resource_use();
      if (counts_use && round == rounds) after = platform.resource_use();
    }
  } catch (const HostError& e) {
    fault = "round " + std::to_string(round) + ": " + e.what();
  } catch (const std::exception& e) {
    fault = "round " + std::to_string(round) + ": threw an exception (" + e.what() + ")";
  }
  // A fault in round 7 reports 6 finished rounds. After a full loop `round` is already rounds + 1,
  // so `rounds` is used instead.
  report.figure("lifecycle.rounds", static_cast<std::uint64_t>(fault.empty() ? rounds : round - 1));
  report.figure(TONE_ROUNDS_FIGURE, tone_rounds);
  if (!fault.empty()) {
    report.add(checks::lifecycle_rounds, Verdict::fail, fault);
    for (const checks::Check& check :
         {checks::lifecycle_sound_library, checks::lifecycle_handles, checks::lifecycle_memory}) {
      report.add(check, Verdict::skip, "stopped by the fault");
    }
    return tone_path;
  }
  report.add(checks::lifecycle_rounds, Verdict::pass,
             std::to_string(rounds) + " rounds of 2 placements and " +
                 std::to_string(options.frames) + " frames each");

  if (!sees_libraries) {
    report.add(checks::lifecycle_sound_library, Verdict::skip,
               "this platform cannot see which libraries are loaded");
  } else if (leaked_rounds > 0) {
    report.add(checks::lifecycle_sound_library, Verdict::fail,
               "PanelTone still loaded after the last pre-kill in " +
                   std::to_string(leaked_rounds) + " of " + std::to_string(rounds) +
                   " rounds (first: round " + std::to_string(first_leak) +
                   "); release it once per load, at pre-kill");
  } else if (tone_rounds > 0) {
    report.add(checks::lifecycle_sound_library, Verdict::pass,
               "loaded after pre-initialize in " + std::to_string(tone_rounds) + " of " +
                   std::to_string(rounds) + " rounds, released every time");
  } else {
    report.add(checks::lifecycle_sound_library, Verdict::info,
               "PanelTone was never loaded: nothing to balance");
  }

  if (!counts_use) {
    report.add(checks::lifecycle_handles, Verdict::skip,
               "this platform cannot count the process's handles");
    report.add(checks::lifecycle_memory, Verdict::skip,
               "this platform cannot measure the process's memory");
  } else if (rounds <= warm_up) {
    report.add(checks::lifecycle_handles, Verdict::skip, "too few rounds");
    report.add(checks::lifecycle_memory, Verdict::skip, "too few rounds");
  } else {
    // The slack is added to the first reading because an unsigned difference would wrap if use had
    // fallen. From 100 handles, 108 still passes and 109 fails.
    const bool handles_ok = after.handles <= before.handles + HANDLE_SLACK;
    report.add(checks::lifecycle_handles, handles_ok ? Verdict::pass : Verdict::fail,
               growth_text(before.handles, after.handles, " handles") +
                   (handles_ok ? "" : "; close every handle the gauge opens"));
    // Judged in bytes but shown in whole KiB, so the two figures in the text can hide a difference
    // of less than 1 KiB.
    const bool memory_ok = after.private_bytes <= before.private_bytes + MEMORY_SLACK;
    report.add(checks::lifecycle_memory, memory_ok ? Verdict::pass : Verdict::fail,
               growth_text(before.private_bytes / 1024, after.private_bytes / 1024, " KiB") +
                   (memory_ok ? "" : "; free what the gauge allocates"));
  }
  return tone_path;
}

}  // namespace host
