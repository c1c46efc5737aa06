// The subcommands. Each returns the exit code and throws HostError for what stops it.
#pragma once

#include <ostream>

#include "host/cli/options.h"
#include "host/core/module.h"

namespace host::cli {

struct Command {
  const char* name;
  const char* summary;
  const char* help;  // usage and options, shown by --help
  std::vector<std::string_view> options;
  std::size_t files;  // positional arguments
  int (*run)(const Options& options, const Platform& platform, std::ostream& out);
};

int info(const Options& options, const Platform& platform, std::ostream& out);
int render(const Options& options, const Platform& platform, std::ostream& out);
int run_scenario(const Options& options, const Platform& platform, std::ostream& out);
int panel(const Options& options, const Platform& platform, std::ostream& out);
int check(const Options& options, const Platform& platform, std::ostream& out);

// A loaded, connected gauge with one placement, ended and disconnected when it goes.
struct Driven {
  LoadedGauge gauge;
  const Platform& platform;
  Driven(const Platform& platform, const std::string& path);
  ~Driven();
  Driven(const Driven&) = delete;
  Driven& operator=(const Driven&) = delete;
};

}  // namespace host::cli
