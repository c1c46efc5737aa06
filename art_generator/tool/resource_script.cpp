#include "resource_script.h"

namespace art {
namespace {

// An .rc string literal: backslashes escaped, quotes doubled; windres takes forward slashes.
std::string rc_string(const std::filesystem::path& path) {
  std::string quoted = "\"";
  for (char c : path.generic_string()) {
    if (c == '\\') quoted += '\\';
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

std::string bitmap_file_name(std::uint16_t id) {
  return std::to_string(id) + ".bmp";
}

std::string resource_script(const ModuleArt& module, const std::filesystem::path& module_dir) {
  std::string rc = "LANGUAGE 0x09, 0x01\n";
  for (const ModuleBitmap& b : module.bitmaps) {
    rc += std::to_string(b.id) + " BITMAP " + rc_string(module_dir / bitmap_file_name(b.id)) + "\n";
  }
  return rc;
}

}  // namespace art
