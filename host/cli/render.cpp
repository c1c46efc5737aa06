#include "host/cli/commands.h"
#include "host/panel/panel_run.h"

namespace host::cli {

int render(const Options& options, const Platform& platform, std::ostream& out) {
  if (options.output.empty()) throw UsageError("render: name the picture with -o FILE.png");
  HostSession session;
  apply_sets(options, session);
  const ActiveSession active(session);
  PanelRun run(platform, options.positional[0]);
  run.begin();
  for (int i = 0; i < options.frames; ++i) run.frame();
  const Image& picture = run.draw();
  // Every module let go before the picture is written: a fault on the way out fails the render.
  run.close();
  write_picture(picture, options.zoom, options.positional[0], options.output);
  out << "wrote " << options.output << " (" << picture.width * options.zoom << " x "
      << picture.height * options.zoom << ")\n";
  return 0;
}

}  // namespace host::cli
