// panel_host.exe: the command line on the Windows edge.
#include <windows.h>

#include <iostream>

#include "host/cli/cli.h"
#include "host/windows/platform.h"

int main(int argc, char** argv) {
  // A module that cannot be loaded is reported on the command line, never in a dialog box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return host::cli::run(args, host::windows::platform(), std::cout, std::cerr);
}
