// lifecycle.* in this process, the line form of its report, and the planted runs behind
// lifecycle.* and loading.* of `check`.
#include <sstream>

#include "host/core/behaviour_checks.h"
#include "host/core/error.h"
#include "host/core/host_session.h"
#include "host/core/placement.h"

namespace host {
namespace {

const char* rounds_description =
    "load, place twice, run frames, kill both, unload, many times, without a fault";
const char* tone_description = "after the last pre-kill of every round no PanelTone remains loaded";
const char* handles_description = "the process's handle count does not grow from round to round";
const char* memory_description = "the process's private memory does not grow from round to round";

// The growth allowed in all between the two samples, not per round: 100 handles after the warm-up
// pass at 108 and fail at 109.
constexpr std::uint64_t HANDLE_SLACK = 8;
constexpr std::uint64_t MEMORY_SLACK = 2u << 20;  // 2 MiB

std::string growth_text(std::uint64_t before, std::uint64_t after, const char* unit) {
  return std::to_string(before) + unit + " after the warm-up, " + std::to_string(after) + unit +
         " after the last round";
}

// Tabs part the fields of a report line and a line break ends it, so text from a fault or a path
// must hold neither; each becomes one space.
std::string flat(std::string s) {
  for (char& c : s) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return s;
}

// Empty fields are kept, and a line without a tab gives one field, so the result is never empty
// and f[0] in read_probe is there even for a blank line.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
    out.push_back(line.substr(start, tab - start));
  }
  out.push_back(line.substr(start));
  return out;
}

}  // namespace

// Runs the rounds in this process, then turns what was counted into two figures and four checks. A
// fault ends the rounds: lifecycle.rounds fails and the other three are skipped. Returns the first
// PanelTone path seen, or an empty string. No host session may be active on entry, since every
// round makes its own the active one.
std::string lifecycle_checks(const Platform& platform, const std::string& path,
                             const BehaviourOptions& options, CheckReport& report) {
  const int rounds = std::max(1, options.rounds);
  // A quarter of the rounds, from 1 to 10: 100 rounds warm up for 10, 20 for 5, and 3 for 1.
  const int warm_up = std::min(10, std::max(1, rounds / 4));
  int round = 0;
  std::string fault;
  std::uint64_t tone_rounds = 0, leaked_rounds = 0;
  int first_leak = 0;
  std::string tone_path;
  ResourceUse before, after;
  try {
    for (round = 1; round <= rounds; ++round) {
      {
        // Declared first and so destroyed last, after the placements and the session.
        LoadedGauge gauge = open_gauge(platform, path);
        HostSession session;
        ActiveSession active(session);
        connect(gauge, platform.shield);
        Placement first = make_placement(gauge, platform.shield);
        Placement second = make_placement(gauge, platform.shield);
        begin_life(first);
        begin_life(second);
        // Looked at once per round, after both placements begin, so that this counts rounds and
        // not loads.
        if (platform.sound_library) {
          if (std::optional<std::string> tone = platform.sound_library()) {
            ++tone_rounds;
            if (tone_path.empty()) tone_path = *tone;
          }
        }
        for (int f = 0; f < options.frames; ++f) {
          run_frame(first);
          run_frame(second);
        }
        end_life(first);
        end_life(second);
        // After both lives end but before the disconnect, so a library let go only in the module's
        // deinit counts as still loaded.
        if (platform.sound_library && platform.sound_library()) {
          if (leaked_rounds++ == 0) first_leak = round;
        }
        disconnect(gauge, platform.shield);
      }  // the gauge goes: the module is unloaded
      if (platform.resource_use) {
        // Sampled with the module gone, so both samples leave out what it holds only while loaded.
        if (round == warm_up) before = platform.resource_use();
        if (round == rounds) after = platform.resource_use();
      }
    }
  } catch (const HostError& e) {
    fault = "round " + std::to_string(round) + ": " + e.what();
  } catch (const std::exception& e) {
    fault = "round " + std::to_string(round) + ": threw an exception (" + e.what() + ")";
  }
  // A fault in round 7 leaves 6 complete. Without one, round has run on to rounds + 1, so rounds
  // itself is used.
  report.figure("lifecycle.rounds", static_cast<std::uint64_t>(fault.empty() ? rounds : round - 1));
  report.figure("lifecycle.tone-rounds", tone_rounds);
  if (!fault.empty()) {
    report.add("lifecycle.rounds", rounds_description, Verdict::fail, fault);
    for (const auto& [name, description] : {std::pair{"lifecycle.sound-library", tone_description},
                                            std::pair{"lifecycle.handles", handles_description},
                                            std::pair{"lifecycle.memory", memory_description}}) {
      report.add(name, description, Verdict::skip, "stopped by the fault");
    }
    return tone_path;
  }
  report.add("lifecycle.rounds", rounds_description, Verdict::pass,
             std::to_string(rounds) + " rounds of 2 placements and " +
                 std::to_string(options.frames) + " frames each");

  if (!platform.sound_library) {
    report.add("lifecycle.sound-library", tone_description, Verdict::skip,
               "this platform cannot see which libraries are loaded");
  } else if (leaked_rounds > 0) {
    // Tested before tone_rounds: a library first loaded during the frames is missed by the look
    // after begin_life yet still counts here.
    report.add("lifecycle.sound-library", tone_description, Verdict::fail,
               "PanelTone still loaded after the last pre-kill in " +
                   std::to_string(leaked_rounds) + " of " + std::to_string(rounds) +
                   " rounds (first: round " + std::to_string(first_leak) +
                   "); release it once per load, at pre-kill");
  } else if (tone_rounds > 0) {
    report.add("lifecycle.sound-library", tone_description, Verdict::pass,
               "loaded after pre-initialize in " + std::to_string(tone_rounds) + " of " +
                   std::to_string(rounds) + " rounds, released every time");
  } else {
    report.add("lifecycle.sound-library", tone_description, Verdict::info,
               "PanelTone was never loaded: nothing to balance");
  }

  if (!platform.resource_use) {
    report.add("lifecycle.handles", handles_description, Verdict::skip,
               "this platform cannot count the process's handles");
    report.add("lifecycle.memory", memory_description, Verdict::skip,
               "this platform cannot measure the process's memory");
  } else if (rounds <= warm_up) {
    // This happens only with a single round, where both samples come from that round and can show
    // no growth.
    report.add("lifecycle.handles", handles_description, Verdict::skip, "too few rounds");
    report.add("lifecycle.memory", memory_description, Verdict::skip, "too few rounds");
  } else {
    // The slack is added to the first sample instead of taking a difference, so use that shrank
    // cannot wrap around as an unsigned number and fail.
    const bool handles_ok = after.handles <= before.handles + HANDLE_SLACK;
    report.add("lifecycle.handles", handles_description, handles_ok ? Verdict::pass : Verdict::fail,
               growth_text(before.handles, after.handles, " handles") +
                   (handles_ok ? "" : "; close every handle the gauge opens"));
    const bool memory_ok = after.private_bytes <= before.private_bytes + MEMORY_SLACK;
    report.add("lifecycle.memory", memory_description, memory_ok ? Verdict::pass : Verdict::fail,
               growth_text(before.private_bytes / 1024, after.private_bytes / 1024, " KiB") +
                   (memory_ok ? "" : "; free what the gauge allocates"));
  }
  return tone_path;
}

// The report as lines for read_probe in another process: a check, figure or tone word first, then
// tab-separated fields. The tone line goes last and is written even when nothing was loaded, so
// that its presence shows the report is complete.
void write_probe(const CheckReport& report, const std::string& tone_path, std::ostream& out) {
  for (const CheckResult& r : report.results) {
    out << "check\t" << verdict_name(r.verdict) << "\t" << flat(r.name) << "\t"
        << flat(r.description) << "\t" << flat(r.detail) << "\n";
  }
  std::uint64_t tone_rounds = 0;
  for (const Figure& f : report.figures) {
    out << "figure\t" << flat(f.name) << "\t" << f.value << "\n";
    if (f.name == "lifecycle.tone-rounds") tone_rounds = f.value;
  }
  out << "tone\t" << tone_rounds << "\t" << flat(tone_path) << "\n";
}

// Rebuilds a report from such lines and passes over any line whose first word or field count does
// not fit, such as other output of the program. read stays false until a tone line comes.
ProbeReport read_probe(const std::string& text) {
  ProbeReport probe;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // getline leaves the carriage return of a Windows line end, which would otherwise stick to the
    // last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> f = fields(line);
    if (f[0] == "check" && f.size() == 5) {
      // A verdict word that matches none counts as a failure, not as a pass.
      Verdict v = Verdict::fail;
      for (int i = 0; i < VERDICT_COUNT; ++i) {
        if (f[1] == verdict_name(static_cast<Verdict>(i))) v = static_cast<Verdict>(i);
      }
      probe.report.add(f[2], f[3], v, f[4]);
    } else if (f[0] == "figure" && f.size() == 3) {
      probe.report.figure(f[1], std::strtoull(f[2].c_str(), nullptr, 10));
    } else if (f[0] == "tone" && f.size() == 3) {
      probe.read = true;
      probe.tone_rounds = std::strtoull(f[1].c_str(), nullptr, 10);
      probe.tone_path = f[2];
    }
  }
  return probe;
}

// On a platform that can plant a PanelTone, a copy of the program does the rounds twice, once for
// each place; otherwise the rounds run here and both loading checks are skipped.
void planted_checks(const Platform& platform, const std::string& path,
                    const BehaviourOptions& options, CheckReport& report) {
  const char* cwd_description =
      "a PanelTone planted in the current directory and on PATH is never loaded";
  const char* app_description = "a PanelTone beside the host program is loaded";
  if (!platform.run_with_tone) {
    lifecycle_checks(platform, path, options, report);
    report.add("loading.current-directory", cwd_description, Verdict::skip,
               "this platform cannot plant a library (Windows only)");
    report.add("loading.application-directory", app_description, Verdict::skip,
               "this platform cannot plant a library (Windows only)");
    return;
  }
  // Gives the parsed report and the reason there is none, empty when it was read. The exit code
  // matters only without a report, so a copy that reports failed checks and ends with an error
  // code is still used.
  auto run = [&](TonePlace place, int rounds) {
    const PlantedRun r = platform.run_with_tone(
        place, "lifecycle", path,
        {"--rounds", std::to_string(rounds), "--frames", std::to_string(options.frames)});
    ProbeReport probe = r.ran ? read_probe(r.output) : ProbeReport{};
    std::string why;
    if (!r.ran) {
      why = "could not run a copy of panel_host: " + r.error;
    } else if (!probe.read) {
      why = "the copy of panel_host ended with exit code " + std::to_string(r.exit_code) +
            " and no report" +
            (r.output.empty() ? std::string() : ": " + flat(r.output.substr(0, 300)));
    }
    return std::pair{std::move(probe), why};
  };

  // Beside the program: the lifecycle rounds, with a PanelTone the module can really load.
  auto [beside, beside_error] = run(TonePlace::application_directory, options.rounds);
  if (!beside_error.empty()) {
    report.add("lifecycle.rounds", rounds_description, Verdict::fail, beside_error);
  } else {
    // Only this run's checks and figures join the report; of the planted run just the tone count
    // and path are used. Moving the results leaves beside.tone_rounds and beside.tone_path whole
    // for the checks below.
    for (CheckResult& r : beside.report.results) report.results.push_back(std::move(r));
    for (const Figure& f : beside.report.figures) report.figure(f.name, f.value);
  }

  // Planted where an attacker could put it: never loaded.
  auto [planted, planted_error] = run(TonePlace::current_directory, 3);
  if (!planted_error.empty()) {
    report.add("loading.current-directory", cwd_description, Verdict::fail, planted_error);
  } else if (planted.tone_rounds > 0) {
    report.add("loading.current-directory", cwd_description, Verdict::fail,
               "loaded the planted " + planted.tone_path + " in " +
                   std::to_string(planted.tone_rounds) +
                   " of 3 rounds; load it with LOAD_LIBRARY_SEARCH_APPLICATION_DIR | "
                   "LOAD_LIBRARY_SEARCH_SYSTEM32");
  } else {
    report.add("loading.current-directory", cwd_description, Verdict::pass,
               "not loaded in 3 rounds");
  }

  if (!beside_error.empty()) {
    report.add("loading.application-directory", app_description, Verdict::skip,
               "the run beside the program failed");
  } else if (beside.tone_rounds > 0) {
    report.add("loading.application-directory", app_description, Verdict::pass,
               beside.tone_path + " loaded after pre-initialize in " +
                   std::to_string(beside.tone_rounds) + " rounds");
  } else if (planted_error.empty() && planted.tone_rounds > 0) {
    // No load from beside the program can mean a search in the wrong place or a module that does
    // not use PanelTone. The planted run tells them apart: a load there is a fail.
    report.add("loading.application-directory", app_description, Verdict::fail,
               "the module loads a PanelTone from the current directory but not from beside the "
               "program");
  } else {
    report.add("loading.application-directory", app_description, Verdict::info,
               "not applicable: the module never loads PanelTone");
  }
}

}  // namespace host
