/*
 * Reads whole files under a size limit and writes files so that a target changes only by a final
 * rename. write_file fills a temporary file through write_all, then replaces the target, with both
 * steps taken from a WriteSteps the caller may supply. System errors travel as error codes until
 * write_file has cleaned up and turns them into one HostError. A few helpers that split, join and
 * check paths stand beside them.
 */
#include "host/files/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "host/basics/error.h"
#include "host/basics/utf8_path.h"
#include "host/files/file_system.h"

namespace host {
namespace fs = std::filesystem;
namespace {

std::error_code last_errno() {
  return {errno, std::generic_category()};
}

std::string cause(const std::error_code& e) {
  if (e == std::errc::no_space_on_device) return "the disk is full";
  if (e == std::errc::permission_denied) return "access denied";
  // The file itself is created by opening it for writing, so what can be missing is its folder.
  if (e == std::errc::no_such_file_or_directory) return "the folder does not exist";
  return e.message();
}

// Writes, flushes and closes; the first error wins.
std::error_code write_all(std::FILE* file, std::span<const std::uint8_t> bytes,
                          const WriteSteps& steps) {
  // Each later step runs only while `e` is empty. EINVAL from the sync is let pass, because fsync
  // gives it for files that cannot be synced, such as a pipe.
  std::error_code e = steps.write(file, bytes);
  if (!e && std::fflush(file) != 0) e = last_errno();
  // On the disk before the rename, so that a crash cannot leave an empty file under the name.
  if (!e && file_system::sync_to_disk(file) != 0 && errno != EINVAL) e = last_errno();
  // Closed even after an error, so that the handle is released; a failure here counts only if
  // nothing failed earlier.
  if (std::fclose(file) != 0 && !e) e = last_errno();
  return e;
}

// In the target's own folder, so that the rename stays within one file system; the random tag
// keeps concurrent writers apart.
fs::path temporary_beside(const fs::path& target) {
  std::random_device random;
  const std::uint64_t tag = (std::uint64_t{random()} << 32) ^ random();
  fs::path temp = target;
  temp +=
      u8".tmp" + std::u8string(u8"-") + fs::path(std::to_string(tag % 100000000000ULL)).u8string();
  return temp;
}

}  // namespace

std::vector<std::uint8_t> read_file(const std::string& path, std::uint64_t most_bytes,
                                    const std::string& what) {
  const auto cannot = [&] {
    return HostError(path + ": cannot read it; check that the file exists");
  };
  std::ifstream in(utf8_path(path), std::ios::binary);
  if (!in) throw cannot();
  constexpr std::size_t READ_CHUNK = 1u << 16;
  std::vector<std::uint8_t> bytes;
  // A chunk at a time, whatever size the file claims (a device or a pipe claims none), and one
  // byte past the limit at most.
  while (in && bytes.size() <= most_bytes) {
    // With a limit of 100000 the first request is for 65536 bytes and the second for 34465, one
    // more than allowed: getting that byte proves the file too long.
    const std::size_t had = bytes.size();
    bytes.resize(
        had + static_cast<std::size_t>(std::min<std::uint64_t>(READ_CHUNK, most_bytes + 1 - had)));
    in.read(reinterpret_cast<char*>(bytes.data() + had),
            static_cast<std::streamsize>(bytes.size() - had));
    // A short read leaves zeros at the end of the chunk, which must not count as content.
    bytes.resize(had + static_cast<std::size_t>(in.gcount()));
  }
  // Tested before eof: a file past the limit stops the loop without reaching its end, and would
  // otherwise be reported as unreadable.
  if (bytes.size() > most_bytes) throw HostError(too_long(path, most_bytes, what));
  if (!in.eof()) throw cannot();
  return bytes;
}

std::string too_long(const std::string& path, std::uint64_t most_bytes, const std::string& what) {
  return path + ": holds more than " + std::to_string(most_bytes >> 20) + " MiB, more than " +
         what + " may";
}

std::string read_text_file(const std::string& path, const std::string& what) {
  const std::vector<std::uint8_t> bytes = read_file(path, MAX_TEXT_FILE_BYTES, what);
  return {bytes.begin(), bytes.end()};
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string relative_to(const std::string& folder, const std::string& path) {
  // Judged by spelling alone and alike on every system, so "C:\x" is absolute on Linux too.
  const bool absolute =
      path.starts_with('/') || path.starts_with('\\') || (path.size() > 1 && path[1] == ':');
  if (absolute || folder.empty()) return path;
  return folder + "/" + path;
}

const WriteSteps& system_write_steps() {
  static const WriteSteps steps{
      [](std::FILE* file, std::span<const std::uint8_t> bytes) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return last_errno();
        return std::error_code();
      },
      [](const fs::path& from, const fs::path& to) {
        // With an error code the rename does not throw, so write_file still gets to remove its
        // temporary file.
        std::error_code e;
        fs::rename(from, to, e);
        return e;
      }};
  return steps;
}

bool names_device(const std::string& path) {
  return file_system::is_device(utf8_path(path));
}

void require_folder(const std::string& path, const std::string& what) {
  std::error_code error;
  const fs::file_status status = fs::status(utf8_path(path), error);
  // Asked first, because is_directory is false for a missing path as well.
  if (!fs::exists(status)) throw HostError(path + ": no such folder; name " + what);
  if (!fs::is_directory(status)) throw HostError(path + ": is a file, not a folder; name " + what);
}

void write_file(const std::string& path, std::span<const std::uint8_t> bytes,
                const std::string& what, const WriteSteps& steps) {
  const std::string failed = path + ": cannot write " + what + ": ";
  const fs::path target = utf8_path(path);
  // Written in place, so bytes may already be out when a step fails; this branch therefore does
  // not promise that nothing was changed.
  if (file_system::is_device(target)) {
    std::FILE* file = file_system::open_for_writing(target);
    if (file == nullptr) throw HostError(failed + cause(last_errno()));
    if (const std::error_code e = write_all(file, bytes, steps)) throw HostError(failed + cause(e));
    return;
  }
  const fs::path temp = temporary_beside(target);
  std::FILE* file = file_system::open_for_writing(temp);
  if (file == nullptr) throw HostError(failed + cause(last_errno()));
  std::error_code e = write_all(file, bytes, steps);
  // Reached only once the new file is complete and closed; until then the target keeps its old
  // content.
  if (!e) e = steps.replace(temp, target);
  if (e) {
    // A separate code, so that the outcome of the removal does not replace the cause reported
    // below.
    std::error_code ignored;
    fs::remove(temp, ignored);
    throw HostError(failed + cause(e) + "; nothing was changed");
  }
}

}  // namespace host
