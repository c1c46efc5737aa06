// The art the build drew, as the tests find it: ${GAUGE_ART_DIR}/<module>/<id>.bmp.
#pragma once

#include <filesystem>
#include <string>

#include "tests/art_generator/bmp_reader.h"

namespace art_test {

std::filesystem::path art_dir();
std::filesystem::path bitmap_path(const std::string& module, int id);

// Read once per test program; the art does not change while the tests run.
const Bmp& bitmap(const std::string& module, int id);

}  // namespace art_test
