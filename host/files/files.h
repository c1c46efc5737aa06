// Reading the files a person names, and writing every output so that no old file is lost.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace host {

// The most a file of each kind may hold. A file is read up to its limit and no further, so that a
// device or an endless file named in a downloaded panel costs no more memory than a real one.
inline constexpr std::uint64_t MAX_TEXT_FILE_BYTES = 16u << 20;  // a panel file, a scenario

// The whole file, `what` it is (as in "a panel file"). Throws HostError "PATH: cannot read it;
// check that the file exists" when it cannot, and "PATH: holds more than N MiB, more than WHAT
// may" past `most_bytes`.
std::vector<std::uint8_t> read_file(const std::string& path, std::uint64_t most_bytes,
                                    const std::string& what);
std::string read_text_file(const std::string& path, const std::string& what);
// That refusal: "PATH: holds more than N MiB, more than WHAT may".
std::string too_long(const std::string& path, std::uint64_t most_bytes, const std::string& what);

// Whether the path names an existing device or pipe, which write_file writes in place.
bool names_device(const std::string& path);

// Throws HostError "PATH: no such folder; ..." or "PATH: is a file, not a folder; ..." unless the
// path names a folder; `what` says what the folder is for, as in "a folder of modules".
void require_folder(const std::string& path, const std::string& what);

// The folder part of a path ("" for a bare name) and a path relative to a folder.
std::string folder_of(const std::string& path);
std::string relative_to(const std::string& folder, const std::string& path);

// The steps of writing that the system can fail, replaceable so that a test can fail them.
struct WriteSteps {
  std::function<std::error_code(std::FILE* file, std::span<const std::uint8_t> bytes)> write;
  std::function<std::error_code(const std::filesystem::path& from, const std::filesystem::path& to)>
      replace;
};
const WriteSteps& system_write_steps();

// Writes `bytes` to a temporary file in the target's folder, flushes and closes it, then renames
// it over the target. On any failure the temporary file is removed, the old file is left as it
// was, and HostError "PATH: cannot write WHAT: CAUSE" is thrown. A target that exists but is no
// regular file (a device) is written in place: there is nothing to rename over it.
void write_file(const std::string& path, std::span<const std::uint8_t> bytes,
                const std::string& what, const WriteSteps& steps = system_write_steps());

}  // namespace host
