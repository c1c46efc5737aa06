// Writing the generator's files; every failure becomes one line a person can act on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace art {

void make_directory(const std::filesystem::path& dir);
void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void write_file(const std::filesystem::path& path, std::string_view text);

}  // namespace art
