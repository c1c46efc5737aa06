// A module's resource script: every bitmap as a BITMAP resource in US English (language 1033),
// named by its id, pointing at the file the generator wrote.
#pragma once

#include <filesystem>
#include <string>

#include "module_art.h"

namespace art {

std::string bitmap_file_name(std::uint16_t id);

// `module_dir` must be absolute: windres runs from wherever the build puts it.
std::string resource_script(const ModuleArt& module, const std::filesystem::path& module_dir);

}  // namespace art
