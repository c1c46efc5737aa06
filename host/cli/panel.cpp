#include "host/cli/commands.h"
#include "host/core/files.h"
#include "host/core/panel_render.h"

namespace host::cli {

int panel(const Options& options, const Platform& platform, std::ostream& out) {
  if (options.output.empty()) throw UsageError("panel: name the picture with -o FILE.png");
  const std::string& path = options.positional[0];
  for (const std::string& folder : options.gauge_folders) {
    require_folder(folder, "a folder of modules after --gauges");
  }
  const std::vector<PanelWindow> windows =
      parse_panel_file(read_text_file(path, "a panel file"), path);
  const PanelWindow* window = nullptr;
  for (const PanelWindow& w : windows) {
    if (options.window.empty() || w.section == options.window) {
      window = &w;
      break;
    }
  }
  if (window == nullptr) {
    throw HostError(path + (options.window.empty() ? std::string(": no [WindowNN] section")
                                                   : ": no [" + options.window + "] section"));
  }
  HostSession session;
  apply_sets(options, session);
  const ActiveSession active(session);
  const Image picture =
      render_panel(platform, {.path = path, .gauge_folders = options.gauge_folders}, *window,
                   options.frames, options.clicks);
  write_picture(picture, options.zoom, path, options.output);
  const std::size_t n = window->gauges.size();
  out << "wrote " << options.output << " (" << n << (n == 1 ? " gauge" : " gauges") << " on ["
      << window->section << "], " << picture.width * options.zoom << " x "
      << picture.height * options.zoom << ")\n";
  return 0;
}

}  // namespace host::cli
