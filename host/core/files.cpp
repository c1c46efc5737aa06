/*
 * Reads whole files into memory and takes paths apart as text, without asking the file system
 * about folders.
 */
#include "host/core/files.h"

#include <fstream>
#include <iterator>

#include "host/core/error.h"

namespace host {

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw HostError(path + ": cannot read it; check that the file exists");
  // Stream buffer iterators hand over every byte as it is, white space included.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string read_text_file(const std::string& path) {
  const std::vector<std::uint8_t> bytes = read_file(path);
  return {bytes.begin(), bytes.end()};
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string relative_to(const std::string& folder, const std::string& path) {
  // A colon in second place marks a drive, as in "C:\panels".
  const bool absolute =
      path.starts_with('/') || path.starts_with('\\') || (path.size() > 1 && path[1] == ':');
  // An empty folder must not be joined: "/" before a bare name would point at the root.
  if (absolute || folder.empty()) return path;
  return folder + "/" + path;
}

}  // namespace host
