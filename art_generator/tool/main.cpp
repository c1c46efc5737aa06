// art_generator OUTPUT_DIR: draws every bitmap of the shipped modules into
// OUTPUT_DIR/<module>/<id>.bmp, each module's OUTPUT_DIR/<module>/bitmaps.rc, and
// OUTPUT_DIR/contact_sheet.png.
// art_generator --gauge GAUGE OUTPUT_DIR: the same for the modules of one gauge, by its folder
// under gauges/, and art_generator --contact-sheet OUTPUT_DIR the sheet alone: the build runs them
// side by side, the same bytes as the whole run.
// art_generator --kit PANEL_FILE OUTPUT_DIR: draws the background kit, each module's hardware
// unlit into OUTPUT_DIR/kit/<module>.bmp and .png, and the background of PANEL_FILE's first
// window into OUTPUT_DIR, under the name its file= gives.
// The same bytes on every run.
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bmp_writer.h"
#include "contact_sheet.h"
#include "gauge_art.h"
#include "host/files/files.h"
#include "host/panel/panel_file.h"
#include "kit_art.h"
#include "module_art.h"
#include "output_file.h"
#include "png_writer.h"
#include "resource_script.h"

namespace {

constexpr std::string_view USAGE =
    "usage: art_generator OUTPUT_DIR (writes the gauge bitmaps, their resource scripts and "
    "contact_sheet.png there), art_generator --gauge GAUGE OUTPUT_DIR (one gauge's bitmaps and "
    "scripts), art_generator --contact-sheet OUTPUT_DIR (the sheet alone), or art_generator --kit "
    "PANEL_FILE OUTPUT_DIR (writes the background kit and the panel's background there)";

// What each way of running takes after its option (none for the whole run).
struct Mode {
  std::string_view option;
  int arguments;
  std::string_view expected;
};
constexpr Mode WHOLE_RUN{"", 1, "one argument"};
constexpr Mode MODES[] = {
    {"--gauge", 2, "two arguments after --gauge"},
    {"--contact-sheet", 1, "one argument after --contact-sheet"},
    {"--kit", 2, "two arguments after --kit"},
};

const Mode& mode_of(int argc, char** argv) {
  if (argc > 1) {
    for (const Mode& m : MODES) {
      if (argv[1] == m.option) return m;
    }
  }
  return WHOLE_RUN;
}

void write_modules(const std::filesystem::path& out, const std::vector<art::ModuleArt>& modules) {
  for (const art::ModuleArt& m : modules) {
    const std::filesystem::path dir = out / m.name;
    art::make_directory(dir);
    for (const art::ModuleBitmap& b : m.bitmaps) {
      art::write_file(dir / art::bitmap_file_name(b.id), art::encode_bmp(b.bitmap));
    }
    art::write_file(dir / "bitmaps.rc", art::resource_script(m, dir));
  }
}

void write_contact_sheet(const std::filesystem::path& out,
                         const std::vector<art::ModuleArt>& modules) {
  art::make_directory(out);
  art::write_file(out / "contact_sheet.png", art::encode_png(art::contact_sheet(modules)));
}

void generate_kit(const std::string& panel_path, const std::filesystem::path& out) {
  const std::vector<host::PanelWindow> windows =
      host::parse_panel_file(host::read_text_file(panel_path, "a panel file"), panel_path);
  if (windows.empty()) throw std::runtime_error(host::no_window(panel_path, windows, ""));
  const host::PanelWindow& window = windows.front();
  if (window.background.empty()) {
    throw std::runtime_error(panel_path + ":" + std::to_string(window.line) + ": [" +
                             window.section + "] has no file= to name its background");
  }
  const std::vector<art::KitPiece> pieces = art::kit_pieces();
  const std::filesystem::path kit = out / "kit";
  art::make_directory(kit);
  for (const art::KitPiece& piece : pieces) {
    const std::string name(piece.module);
    art::write_file(kit / (name + ".bmp"), art::encode_bmp(piece.unlit));
    art::write_file(kit / (name + ".png"), art::encode_png(piece.unlit));
  }
  const std::string outside =
      host::outside_folders("background", window.background, host::BACKGROUND_INSTEAD);
  if (!outside.empty()) {
    throw std::runtime_error(panel_path + ":" + std::to_string(window.background_line) + ": " +
                             outside);
  }
  const std::filesystem::path background = out / window.background;
  art::make_directory(background.parent_path());
  art::write_file(background, art::encode_bmp(art::panel_background(window, pieces, panel_path)));
}

bool usable_path(std::string_view arg) {
  return !arg.empty() && arg.front() != '-';
}

}  // namespace

int main(int argc, char** argv) {
  const Mode& mode = mode_of(argc, argv);
  const int before = mode.option.empty() ? 1 : 2;
  if (argc != before + mode.arguments) {
    std::cerr << "art_generator: expected " << mode.expected << ", got " << argc - before << "; "
              << USAGE << '\n';
    return 2;
  }
  const std::string_view arg = argv[argc - 1];
  if (!usable_path(arg)) {
    std::cerr << "art_generator: '" << arg << "' is not an output directory; " << USAGE << '\n';
    return 2;
  }
  try {
    const std::filesystem::path out = std::filesystem::absolute(arg).lexically_normal();
    if (mode.option == "--kit") {
      generate_kit(argv[2], out);
    } else if (mode.option == "--gauge") {
      write_modules(out, art::gauge_art(argv[2]).modules());
    } else if (mode.option == "--contact-sheet") {
      write_contact_sheet(out, art::all_module_art());
    } else {
      const std::vector<art::ModuleArt> modules = art::all_module_art();
      write_modules(out, modules);
      write_contact_sheet(out, modules);
    }
  } catch (const std::exception& e) {
    std::cerr << "art_generator: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
