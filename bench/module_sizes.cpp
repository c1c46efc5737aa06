// Bytes of each module: the whole file, its resources, and everything else, beside the floor: the
// least gauge module, built by the same rule.
// Prints figures; it asserts nothing about them.
//   module_sizes FLOOR.gau MODULE.gau...
#include <cstdio>
#include <filesystem>

#include "host/pe/pe_image.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: module_sizes FLOOR.gau MODULE.gau...\n");
    return 2;
  }
  std::uint64_t floor = 0;
  std::printf("%-26s %9s %9s %9s %7s  goal 1.20\n", "module", ".gau", "resources", "the rest",
              "/floor");
  for (int i = 1; i < argc; ++i) {
    const pe::ReadResult read = pe::read(argv[i]);
    if (!read.image) {
      std::fprintf(stderr, "module_sizes: %s: %s\n", argv[i], read.error.c_str());
      return 1;
    }
    const pe::Image& image = *read.image;
    const std::uint64_t resources = image.resource_bytes();
    const std::uint64_t rest = image.file_size - resources;
    if (i == 1) floor = rest;
    std::printf("%-26s %9llu %9llu %9llu %7.2f\n",
                std::filesystem::path(argv[i]).filename().string().c_str(),
                static_cast<unsigned long long>(image.file_size),
                static_cast<unsigned long long>(resources), static_cast<unsigned long long>(rest),
                static_cast<double>(rest) / static_cast<double>(floor));
  }
  return 0;
}
