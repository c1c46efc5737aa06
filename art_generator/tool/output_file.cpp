/*
 * Creates directories and writes whole files, turning a failure into a std::runtime_error that
 * names the action, the path and the system's reason. Both write_file overloads go through
 * write_bytes, which replaces a file that already exists.
 */
#include "output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace art {
namespace {

[[noreturn]] void fail(std::string_view what, const std::filesystem::path& path,
                       std::string_view why) {
  throw std::runtime_error(std::string(what) + " " + path.string() + ": " + std::string(why));
}

void write_bytes(const std::filesystem::path& path, const void* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) fail("cannot write", path, std::strerror(errno));
  const bool written = std::fwrite(data, 1, size, file) == size;
  // fclose may change errno, so the reason for a short write is saved first.
  const int saved_errno = errno;
  // Buffered bytes may reach the disk only now, so a full disk can show up as a failed close.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) fail("cannot write", path, std::strerror(written ? errno : saved_errno));
}

}  // namespace

void make_directory(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) fail("cannot create directory", dir, error.message());
}

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  write_bytes(path, bytes.data(), bytes.size());
}

void write_file(const std::filesystem::path& path, std::string_view text) {
  write_bytes(path, text.data(), text.size());
}

}  // namespace art
