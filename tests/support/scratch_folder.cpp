/*
 * Relies on mkdtemp to choose the name and create the folder in one step.
 */
#include "tests/support/scratch_folder.h"

#include <stdlib.h>

#include <stdexcept>

namespace test_support {

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  // Copied only now, because mkdtemp replaces the X's in place.
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // Keeps filesystem errors from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace test_support
