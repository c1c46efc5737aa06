// The few steps of writing a file that differ between systems, one file for each system
// (posix_file_system.cpp, windows_file_system.cpp) chosen by the build.
#pragma once

#include <cstdio>
#include <filesystem>

namespace host::file_system {

std::FILE* open_for_writing(const std::filesystem::path& path);
// An existing target that is a device or a pipe, which renaming would replace.
bool is_device(const std::filesystem::path& path);
// 0 once the file's bytes are on the disk, as fsync.
int sync_to_disk(std::FILE* file);

}  // namespace host::file_system
