/*
 * Finds the generated bitmaps by module and id, and keeps each one in memory after its first read.
 */
#include "tests/art_generator/art_files.h"

#include <map>
#include <utility>

namespace art_test {

std::filesystem::path art_dir() {
  return GAUGE_ART_DIR;
}

std::filesystem::path bitmap_path(const std::string& module, int id) {
  return art_dir() / module / (std::to_string(id) + ".bmp");
}

const Bmp& bitmap(const std::string& module, int id) {
  static std::map<std::pair<std::string, int>, Bmp> cache;
  const auto key = std::make_pair(module, id);
  auto found = cache.find(key);
  // Map entries do not move when others are added, so references returned earlier stay valid.
  if (found == cache.end()) found = cache.emplace(key, read_bmp(bitmap_path(module, id))).first;
  return found->second;
}

}  // namespace art_test
