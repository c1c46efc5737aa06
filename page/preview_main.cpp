// web_preview: the host's `run` and `panel` commands on the engine the page is built from, run
// under Node with the real file system, so that its pictures can be compared with those the
// shipped modules give under Wine.
#include <iostream>
#include <string>
#include <vector>

#include "host/cli/commands.h"
#include "page/linked_modules.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::vector<std::string> rest(args.empty() ? args.end() : args.begin() + 1, args.end());
  try {
    const host::Platform platform = host::web::platform();
    if (!args.empty() && args[0] == "run") {
      return host::cli::run_scenario(host::cli::parse_options("run", rest, {"--set"}, 2), platform,
                                     std::cout);
    }
    if (!args.empty() && args[0] == "panel") {
      const auto options = host::cli::parse_options(
          "panel", rest, {"--set", "--click", "--window", "--frames", "--zoom", "-o"}, 1);
      return host::cli::panel(options, platform, std::cout);
    }
  } catch (const host::HostError& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  std::cerr << "usage: web_preview run MODULE SCENARIO [--set T=V]... | panel PANEL.cfg ...\n";
  return 2;
}
