// The options the subcommands share, read one way for all of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/basics/error.h"
#include "host/basics/numbers.h"
#include "host/check/levels.h"
#include "host/module/host_session.h"
#include "host/panel/panel_run.h"

namespace host::cli {

struct UsageError : HostError {
  using HostError::HostError;
};

struct Options {
  std::string command;  // the subcommand, e.g. "check"
  std::vector<std::string> positional;
  std::vector<TokenValue> sets;  // --set TOKEN=VALUE, repeatable
  std::string output;            // -o FILE
  int zoom = 1;                  // --zoom N
  int frames = 1;                // --frames N
  bool frames_given = false;
  std::string window;                      // --window NAME
  std::vector<PanelPoint> clicks;          // --click X,Y, repeatable
  std::vector<std::string> gauge_folders;  // --gauges DIR, repeatable
  std::optional<std::uint64_t> seed;       // --seed N
  int rounds = STANDARD_LEVEL.rounds;      // --rounds N
  bool rounds_given = false;
  std::string level = STANDARD_LEVEL.name;  // --level, one of LEVELS
  int time_limit = DEFAULT_CALL_SECONDS;    // --time-limit SECONDS, per call into the module
  std::string answers;                      // --answers FILE, where a child run of check answers
  bool json = false;                        // --json, a flag without a value
  bool list = false;                        // --list, a flag without a value; takes no file
  bool strict = false;                      // --strict: every note of a panel is an error
  bool every_window = false;                // --every-window: each window to a picture
  bool help = false;
};

// `allowed` lists the options the subcommand takes, e.g. {"--set", "-o", "--zoom"}; "--json",
// "--list", "--strict" and "--every-window" are the only ones without a value. Throws
// UsageError naming the subcommand for anything else, or for a missing or bad option value.
Options parse_options(const std::string& command, const std::vector<std::string>& args,
                      const std::vector<std::string_view>& allowed, std::size_t positional);

void apply_sets(const Options& options, HostSession& session);

}  // namespace host::cli
