#include "host/cli/commands.h"
#include "host/core/placement.h"

namespace host::cli {

int render(const Options& options, const Platform& platform, std::ostream& out) {
  if (options.output.empty()) throw UsageError("render: name the picture with -o FILE.png");
  Driven driven(platform, options.positional[0]);
  HostSession session;
  apply_sets(options, session);
  const ActiveSession active(session);
  Placement p = make_placement(driven.gauge, platform.shield);
  begin_life(p);
  for (int i = 0; i < options.frames; ++i) run_frame(p);
  const Image picture = draw(p);
  end_life(p);
  write_picture(picture, options.zoom, options.positional[0], options.output);
  out << "wrote " << options.output << " (" << picture.width * options.zoom << " x "
      << picture.height * options.zoom << ")\n";
  return 0;
}

}  // namespace host::cli
