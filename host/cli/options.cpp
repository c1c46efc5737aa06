/*
 * Reads the words after a subcommand in one pass from left to right and gathers them into an
 * Options value, throwing UsageError at the first word that does not fit. A word that starts with
 * '-' must be among the options the subcommand allows; it then either sets a flag or takes the
 * next word as its value. The number of file arguments is tested last, once all words are read.
 * The values of --set wait in the result until apply_sets puts them into a session.
 */
#include "host/cli/options.h"

#include <algorithm>

#include "host/basics/text.h"
#include "host/check/behaviour_checks.h"
#include "host/files/files.h"

namespace host::cli {
namespace {

// The range is tested on the 64-bit value, so a number too large for int is refused before the
// cast could change it.
int count(const std::string& command, const std::string& option, const std::string& text, int hi) {
  const std::optional<long long> v = parse_integer(text);
  if (!v || *v < 1 || *v > hi) {
    throw UsageError(command + ": " + option + " '" + text + "' must be a whole number from 1 to " +
                     std::to_string(hi));
  }
  return static_cast<int>(*v);
}

// "x.png" or "X.PNG"; a device (/dev/stdout, NUL) takes the PNG's bytes whatever its name.
bool names_png(const std::string& path) {
  return lower(path).ends_with(".png") || names_device(path);
}

PanelPoint point(const std::string& command, const std::string& text) {
  const std::size_t comma = text.find(',');
  // Without a comma substr(0, npos) is the whole text, which is harmless because y stays empty and
  // the test below refuses it. "12,34" gives x from "12" and y from "34".
  const std::optional<long long> x = parse_integer(std::string_view(text).substr(0, comma));
  const std::optional<long long> y = comma == std::string::npos
                                         ? std::nullopt
                                         : parse_integer(std::string_view(text).substr(comma + 1));
  // The window is not known yet, so a click is held only to the largest side a panel may have.
  if (!x || !y || *x < 0 || *y < 0 || *x >= MAX_PANEL_SIDE || *y >= MAX_PANEL_SIDE) {
    throw UsageError(command + ": --click '" + text + "' is not X,Y: two whole numbers from 0 to " +
                     std::to_string(MAX_PANEL_SIDE - 1));
  }
  return {static_cast<int>(*x), static_cast<int>(*y)};
}

}  // namespace

Options parse_options(const std::string& command, const std::vector<std::string>& args,
                      const std::vector<std::string_view>& allowed, std::size_t positional) {
  Options o;
  o.command = command;
  const std::string see = "; see panel_host " + command + " --help";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help ends the reading at once: later words are not looked at and the files are not counted.
    // Callers must therefore test `help` before they index `positional`.
    if (a == "--help" || a == "-h") {
      o.help = true;
      return o;
    }
    if (!a.starts_with('-') || a == "-") {
      o.positional.push_back(a);
      continue;
    }
    // A new option needs an entry in `allowed` and a branch below; with the entry alone its value
    // would be read and dropped.
    if (std::find(allowed.begin(), allowed.end(), a) == allowed.end()) {
      throw UsageError(command + ": unknown option '" + a + "'" + see);
    }
    // Flags are settled before the next word is taken as a value; a flag left out of this test
    // would swallow the word after it.
    if (a == "--json" || a == "--list" || a == "--strict" || a == "--every-window") {
      (a == "--json"     ? o.json
       : a == "--list"   ? o.list
       : a == "--strict" ? o.strict
                         : o.every_window) = true;
      continue;
    }
    if (i + 1 == args.size()) throw UsageError(command + ": " + a + " needs a value" + see);
    // The next word is the value whatever it looks like, even when it starts with '-'.
    const std::string& v = args[++i];
    if (a == "--set") {
      const std::optional<TokenValue> tv = parse_token_value(v);
      if (!tv) {
        throw UsageError(command + ": --set '" + v +
                         "' is not TOKEN=VALUE with a whole-number token and a number value");
      }
      o.sets.push_back(*tv);
    } else if (a == "-o") {
      // Options that hold one value otherwise keep the last one given; only -o refuses a second.
      if (!o.output.empty()) {
        throw UsageError(command + ": -o given twice ('" + o.output + "' and '" + v +
                         "'); name one picture");
      }
      if (!names_png(v)) {
        throw UsageError(command + ": -o '" + v +
                         "' does not end in .png; panel_host writes PNG pictures only");
      }
      o.output = v;
    } else if (a == "--zoom") {
      o.zoom = count(command, a, v, 64);
    } else if (a == "--frames") {
      o.frames = count(command, a, v, 100000);
      o.frames_given = true;
    } else if (a == "--rounds") {
      o.rounds = count(command, a, v, 100000);
      o.rounds_given = true;
    } else if (a == "--level") {
      if (level_named(v) == nullptr) {
        std::vector<std::string> names;
        for (const Level& l : LEVELS) names.emplace_back(l.name);
        throw UsageError(command + ": --level '" + v + "' is none of " + join(names, ", "));
      }
      o.level = v;
    } else if (a == "--time-limit") {
      o.time_limit = count(command, a, v, 3600);
    } else if (a == "--answers") {
      o.answers = v;
    } else if (a == "--seed") {
      // Parsed as unsigned because the upper half of the 64-bit range does not fit the long long
      // that parse_integer gives.
      const std::optional<std::uint64_t> seed = parse_unsigned(v);
      if (!seed) {
        throw UsageError(command + ": --seed '" + v +
                         "' must be a whole number from 0 to 18446744073709551615");
      }
      o.seed = seed;
    } else if (a == "--window") {
      o.window = v;
    } else if (a == "--gauges") {
      o.gauge_folders.push_back(v);
    } else if (a == "--click") {
      o.clicks.push_back(point(command, v));
    }
  }
  if (o.list) positional = 0;
  // An exact count lets a subcommand index `positional` without testing its size. With --list the
  // count is 0, so a file beside it is refused.
  if (o.positional.size() != positional) {
    throw UsageError(command + ": expected " + std::to_string(positional) + " file argument" +
                     (positional == 1 ? "" : "s") + ", got " + std::to_string(o.positional.size()) +
                     see);
  }
  return o;
}

// Sets are applied in the order they were typed. The options are left unchanged, so one Options
// can fill several sessions.
void apply_sets(const Options& options, HostSession& session) {
  for (const TokenValue& tv : options.sets) session.variables.set(tv.token, tv.value);
}

}  // namespace host::cli
