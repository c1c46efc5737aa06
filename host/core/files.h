// Reading the files a person names on the command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Throws HostError "PATH: cannot read it; check the path" when it cannot.
std::vector<std::uint8_t> read_file(const std::string& path);
std::string read_text_file(const std::string& path);

// The folder part of a path ("" for a bare name) and a path relative to a folder.
std::string folder_of(const std::string& path);
std::string relative_to(const std::string& folder, const std::string& path);

}  // namespace host
