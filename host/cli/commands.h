// The subcommands. Each returns the exit code and throws HostError for what stops it.
#pragma once

#include <ostream>
#include <string>

#include "host/cli/options.h"
#include "host/drawing/image.h"
#include "host/module/module.h"
#include "host/module/platform.h"

namespace host::cli {

struct Command {
  const char* name;
  const char* summary;
  std::string help;  // usage and options, shown by --help
  std::vector<std::string_view> options;
  std::size_t files;  // positional arguments
  int (*run)(const Options& options, const Platform& platform, std::ostream& out);
  bool hidden = false;  // left out of the overview: panel_host runs it itself
};

int info(const Options& options, const Platform& platform, std::ostream& out);
int render(const Options& options, const Platform& platform, std::ostream& out);
int run_scenario(const Options& options, const Platform& platform, std::ostream& out);
int panel(const Options& options, const Platform& platform, std::ostream& out);
int check(const Options& options, const Platform& platform, std::ostream& out);
// Hidden: one part of check's checks in this process (records, values, clicks or lifecycle,
// named by the command), answered in the line form that `check` reads back from a copy of
// panel_host, to --answers FILE or else to `out`.
int check_part(const Options& options, const Platform& platform, std::ostream& out);

// Writes the picture scaled by `zoom` to `output`; a picture too large to scale is an error that
// names `input`, the module or panel it was drawn from.
void write_picture(const Image& picture, int zoom, const std::string& input,
                   const std::string& output);

}  // namespace host::cli
