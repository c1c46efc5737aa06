#include "host/cli/commands.h"
#include "host/core/gauge_under_test.h"
#include "host/core/placement.h"

namespace host::cli {

int render(const Options& options, const Platform& platform, std::ostream& out) {
  if (options.output.empty()) throw UsageError("render: name the picture with -o FILE.png");
  GaugeUnderTest under_test(platform, options.positional[0]);
  require_drawable(under_test.gauge);
  apply_sets(options, under_test.session);
  under_test.connect();
  Placement& p = under_test.placement;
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
