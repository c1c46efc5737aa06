// art_generator OUTPUT_DIR: draws every bitmap of the six gauge modules into
// OUTPUT_DIR/<module>/<id>.bmp, each module's OUTPUT_DIR/<module>/bitmaps.rc, and
// OUTPUT_DIR/contact_sheet.png. The same bytes on every run.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "bmp_writer.h"
#include "contact_sheet.h"
#include "module_art.h"
#include "output_file.h"
#include "png_writer.h"
#include "resource_script.h"

namespace {

constexpr std::string_view USAGE =
    "usage: art_generator OUTPUT_DIR (writes the gauge bitmaps, their resource scripts and "
    "contact_sheet.png there)";

// The module loop has to run before the contact sheet is written: write_file does not create
// directories, while make_directory(out / m.name) also creates out itself, where the sheet goes.
void generate(const std::filesystem::path& out) {
  const std::vector<art::ModuleArt> modules = art::all_module_art();
  for (const art::ModuleArt& m : modules) {
    const std::filesystem::path dir = out / m.name;
    art::make_directory(dir);
    for (const art::ModuleBitmap& b : m.bitmaps) {
      art::write_file(dir / art::bitmap_file_name(b.id), art::encode_bmp(b.bitmap));
    }
    art::write_file(dir / "bitmaps.rc", art::resource_script(m, dir));
  }
  art::write_file(out / "contact_sheet.png", art::encode_png(art::contact_sheet(modules)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "art_generator: expected one argument, got " << argc - 1 << "; " << USAGE << '\n';
    return 2;
  }
  const std::string_view arg = argv[1];
  // A leading dash is refused so that a mistyped option such as --help does not become a
  // directory; a name that really starts with one can be given as ./-name.
  if (arg.empty() || arg.front() == '-') {
    std::cerr << "art_generator: '" << arg << "' is not an output directory; " << USAGE << '\n';
    return 2;
  }
  // Exit code 2 means a wrong command line, 1 a failure while drawing or writing; files finished
  // before the failure stay on disk.
  try {
    // A relative argument is resolved once, against the current directory, because the same path
    // ends up inside every bitmaps.rc.
    generate(std::filesystem::absolute(arg).lexically_normal());
  } catch (const std::exception& e) {
    std::cerr << "art_generator: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
