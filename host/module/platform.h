// What the host needs of the platform it runs on beyond loading a module: which PanelTone is
// loaded, the process's handles and memory, and child runs of panel_host. The subcommands all
// take this Platform; drawing needs only its Loader.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/module/module.h"

namespace host {

// What the process holds, for the lifecycle check's "nothing grows from round to round".
struct ResourceUse {
  std::uint64_t handles = 0;
  std::uint64_t private_bytes = 0;
};

// Where a child run of `check` finds a PanelTone: nowhere, planted in the current directory and
// on PATH, where anyone could put one, or beside the host program.
enum class TonePlace { none, current_directory, application_directory };

// `panel_host COMMAND MODULE OPTIONS... --answers FILE` in a copy of panel_host.
struct ChildRequest {
  TonePlace place = TonePlace::none;
  std::string command;
  std::string module;
  std::vector<std::string> options;
  unsigned wait_seconds = 600;  // then it is ended
  // A loading of the module (LOADING_LINE with no LOADED_LINE after it) may take this long, then
  // the run is ended; 0: no limit but wait_seconds.
  unsigned load_seconds = 0;
};

// Written by a child run before and after each loading of the module, so that the parent can tell
// a run stuck in the module's DllMain (the loader calls it, and no shield reaches it) from one at
// work.
inline constexpr const char* LOADING_LINE = "loading\n";
inline constexpr const char* LOADED_LINE = "loaded\n";

// What became of a child run.
struct ChildRun {
  bool ran = false;
  std::string error;  // why it could not run, when it did not
  int exit_code = 0;
  // How it ended when no exit code tells it, as "killed by signal 11, a segmentation fault".
  std::string ended_by;
  bool timed_out = false;       // ended after wait_seconds
  bool load_timed_out = false;  // ended after load_seconds in one loading
  std::string output;           // what it wrote to its answers file
};

// The loader, and what `check` needs beyond it of a platform that can run the module in a
// process of its own (Windows, and our loader on Linux). The page links its modules into the
// program, as the tests' linked fixtures do, and leaves these empty; `check` then runs every part
// in this process and skips the checks that need them.
struct Platform : Loader {
  // The path of the loaded PanelTone library, or nullopt when none is loaded.
  std::function<std::optional<std::string>()> sound_library;
  std::function<ResourceUse()> resource_use;
  // Runs a copy of panel_host in a temporary folder, with a PanelTone placed as asked and the
  // module's path made absolute, its own output thrown away; removes every file it made.
  std::function<ChildRun(const ChildRequest& request)> run_child;
};

}  // namespace host
