// panel_host for 32-bit x86 Linux: the command line over our own loader of the shipped modules.
#include <iostream>
#include <string>
#include <vector>

#include "host/cli/cli.h"
#include "host/edge/edge.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return host::cli::run(args, host::edge::platform(), std::cout, std::cerr);
}
