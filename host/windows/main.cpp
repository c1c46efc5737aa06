// panel_host.exe: the command line on the Windows edge.
#include <windows.h>

#include <iostream>

#include "host/cli/cli.h"
#include "host/edge/edge.h"
#include "host/windows/text_and_paths.h"

// Wide, so that a name outside the ANSI code page arrives whole instead of best-fit mapped.
int wmain(int argc, wchar_t** argv) {
  // A module that cannot be loaded is reported on the command line, never in a dialog box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX);
  SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(host::windows::narrow(argv[i]));
  return host::cli::run(args, host::edge::platform(), std::cout, std::cerr);
}
