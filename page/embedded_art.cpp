/*
 * Unpacks the archive built into the program and serves its entries as two lists. The bytes go
 * from art_archive through deflate_stream, inflate and read_tar into archive_files, which keeps
 * the result for the life of the program. embedded_art takes from it the .bmp entries that lie in
 * a folder, and embedded_files those with no slash in their name. Each list is built at its first
 * call and holds its own copies of the bytes.
 */
#include "page/embedded_art.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "page/zlib_inflate.h"

namespace host::web {
namespace {

constexpr std::size_t TAR_BLOCK = 512;

// The deflate stream inside a gzip member: after the 10-byte header and the optional fields its
// flags name.
std::span<const std::uint8_t> deflate_stream(std::span<const std::uint8_t> gz) {
  // 18 is the 10-byte header plus the 8 bytes that end the member; method 8 is deflate.
  if (gz.size() < 18 || gz[0] != 0x1f || gz[1] != 0x8b || gz[2] != 8) return {};
  const std::uint8_t flags = gz[3];
  std::size_t at = 10;
  if ((flags & 4) != 0 && at + 2 <= gz.size()) at += 2 + (gz[at] | gz[at + 1] << 8);  // FEXTRA
  for (const std::uint8_t text_flag : {8, 16}) {  // FNAME, FCOMMENT: zero-terminated
    if ((flags & text_flag) == 0) continue;
    while (at < gz.size() && gz[at] != 0) ++at;
    // Steps over the terminating zero; if none was found, this passes the end and the size check
    // below returns an empty stream.
    ++at;
  }
  if ((flags & 2) != 0) at += 2;  // FHCRC
  if (at + 8 > gz.size()) return {};
  return gz.subspan(at, gz.size() - at - 8);  // the CRC and size end the member
}

// Stops at the first character that is no octal digit, such as the field's closing zero or space:
// 00000001750 gives 1000.
std::size_t octal(std::string_view field) {
  std::size_t n = 0;
  for (const char c : field) {
    if (c < '0' || c > '7') break;
    n = n * 8 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

// The files of a tar; other entries are passed over.
std::vector<EmbeddedFile> read_tar(std::span<const std::uint8_t> tar) {
  std::vector<EmbeddedFile> all;
  for (std::size_t at = 0; at + TAR_BLOCK <= tar.size();) {
    const auto* header = reinterpret_cast<const char*>(tar.data() + at);
    const std::string_view name(header, strnlen(header, 100));
    if (name.empty()) break;  // the end blocks
    const std::size_t size = octal({header + 124, 12});
    const std::size_t data = at + TAR_BLOCK;
    if (data + size > tar.size()) break;
    if (header[156] == '0' || header[156] == 0) {
      all.push_back({std::string(name),
                     {tar.begin() + static_cast<std::ptrdiff_t>(data),
                      tar.begin() + static_cast<std::ptrdiff_t>(data + size)}});
    }
    // Contents are padded to whole blocks: 1000 bytes advance by 1024, an empty file by none.
    at = data + (size + TAR_BLOCK - 1) / TAR_BLOCK * TAR_BLOCK;
  }
  return all;
}

const std::vector<EmbeddedFile>& archive_files() {
  static const std::vector<EmbeddedFile> all = read_tar(inflate(deflate_stream(art_archive())));
  return all;
}

}  // namespace

const std::vector<EmbeddedBitmap>& embedded_art() {
  static const std::vector<EmbeddedBitmap> all = [] {
    std::vector<EmbeddedBitmap> bitmaps;
    for (const EmbeddedFile& file : archive_files()) {
      const std::size_t slash = file.name.find('/');
      if (slash == std::string::npos || !file.name.ends_with(".bmp")) continue;
      // For m/12.bmp the module is m, and strtoul stops at the dot, giving id 12.
      bitmaps.push_back(
          {file.name.substr(0, slash),
           static_cast<std::uint32_t>(std::strtoul(file.name.c_str() + slash + 1, nullptr, 10)),
           file.bytes});
    }
    return bitmaps;
  }();
  return all;
}

const std::vector<EmbeddedFile>& embedded_files() {
  static const std::vector<EmbeddedFile> top = [] {
    std::vector<EmbeddedFile> files;
    for (const EmbeddedFile& file : archive_files()) {
      if (file.name.find('/') == std::string::npos) files.push_back(file);
    }
    return files;
  }();
  return top;
}

}  // namespace host::web
