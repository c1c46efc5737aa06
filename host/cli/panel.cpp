/*
 * Draws one window of a panel file, or every window, into PNG pictures and reports what was
 * written. The options, the gauge folders and the panel file are checked first, then the chosen
 * windows are drawn, and only then are notes printed and pictures written. The lists of windows
 * and of drawn panels run in the same order, so one index finds a window and its picture.
 */
#include "host/basics/text.h"
#include "host/cli/commands.h"
#include "host/files/files.h"
#include "host/panel/panel_render.h"

namespace host::cli {
namespace {

// With --every-window, each window's picture: OUT.png becomes OUT_Window00.png, ...
std::string picture_of(const std::string& output, const PanelWindow& window) {
  // A dot counts as the start of an extension only after the last slash. "a/b.png" becomes
  // "a/b_Window00.png", while "out.d/pic" has its dot in the folder and becomes
  // "out.d/pic_Window00".
  const std::size_t slash = output.find_last_of("/\\");
  const std::size_t dot = output.find_last_of('.');
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::size_t at = extension ? dot : output.size();
  return output.substr(0, at) + "_" + printable(window.section) + output.substr(at);
}

}  // namespace

int panel(const Options& options, const Platform& platform, std::ostream& out) {
  if (options.output.empty()) throw UsageError("panel: name the picture with -o FILE.png");
  if (options.every_window && !options.window.empty()) {
    throw UsageError("panel: --every-window draws every window; leave out --window");
  }
  const std::string& path = options.positional[0];
  for (const std::string& folder : options.gauge_folders) {
    require_folder(folder, "a folder of modules after --gauges");
  }
  const PanelFile file = read_panel_file(read_text_file(path, "a panel file"), path);
  std::vector<const PanelWindow*> windows;
  if (options.every_window) {
    // These pointers lead into file.windows, so `file` must stay alive and unchanged until the
    // last picture is reported.
    for (const PanelWindow& w : file.windows) windows.push_back(&w);
  } else if (const PanelWindow* w = window_named(file.windows, options.window)) {
    windows.push_back(w);
  }
  // Reached when no window fits the name, or when --every-window meets a file without windows.
  if (windows.empty()) throw HostError(no_window(path, file.windows, options.window));
  // This covers the notes from reading the file, before anything is drawn; render_panel is given
  // `strict` for those that arise while drawing.
  if (options.strict && !file.notes.empty()) throw HostError(strict_error(path, file.notes));
  // Every window is drawn before any picture is written: a window that cannot be drawn leaves
  // every old picture as it was. Each runs in a simulator of its own, as it would alone.
  std::vector<RenderedPanel> drawn;
  for (const PanelWindow* window : windows) {
    // The session is declared before the object that makes it active, so at the end of each pass
    // it is deactivated first and destroyed after.
    HostSession session;
    apply_sets(options, session);
    const ActiveSession active(session);
    drawn.push_back(render_panel(platform, {.path = path, .gauge_folders = options.gauge_folders},
                                 *window, options.frames, options.clicks, options.strict));
  }
  std::vector<PanelNote> notes = file.notes;
  for (const RenderedPanel& r : drawn) notes.insert(notes.end(), r.notes.begin(), r.notes.end());
  // The sort must be stable: notes on the same line stay in the order gathered, the file's own
  // first and then those of each window in turn.
  std::stable_sort(notes.begin(), notes.end(),
                   [](const PanelNote& a, const PanelNote& b) { return a.line < b.line; });
  for (const PanelNote& note : notes) out << "note: " << noted(path, note) << "\n";
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const std::string output =
        options.every_window ? picture_of(options.output, *windows[i]) : options.output;
    const Image& picture = drawn[i].picture;
    write_picture(picture, options.zoom, path, output);
    const std::size_t n = windows[i]->gauges.size();
    out << "wrote " << output << " (" << n << (n == 1 ? " gauge" : " gauges");
    const std::size_t held = drawn[i].placeholders;
    if (held > 0)
      out << ", " << held << " of them " << (held == 1 ? "a placeholder" : "placeholders");
    // The size printed is that of the written file, so a 200 x 100 picture at zoom 2 is reported
    // as 400 x 200.
    out << " on [" << windows[i]->section << "], " << picture.width * options.zoom << " x "
        << picture.height * options.zoom << ")\n";
  }
  if (!notes.empty()) {
    out << notes.size() << (notes.size() == 1 ? " note" : " notes")
        << "; --strict makes them errors\n";
  }
  return 0;
}

}  // namespace host::cli
