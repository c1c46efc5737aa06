#include "frame/sound_library_search.h"

#include <array>
#include <iterator>

namespace frame {
namespace {

// Modules link no C run-time, so the little string work here is done by hand.
constexpr wchar_t NAME[] = L"PanelTone";
constexpr std::uint32_t PATH_CAPACITY = 1024;  // on the stack, within one page

// What follows a folder: "\\", NAME and ".dll", with its terminator.
constexpr wchar_t FILE_SUFFIX[] = L".dll";
constexpr std::array<wchar_t, std::size(NAME) + std::size(FILE_SUFFIX)> FILE_IN_FOLDER = [] {
  std::array<wchar_t, std::size(NAME) + std::size(FILE_SUFFIX)> file{L'\\'};
  std::size_t at = 1;
  for (std::size_t i = 0; i + 1 < std::size(NAME); ++i) file[at++] = NAME[i];
  for (std::size_t i = 0; i + 1 < std::size(FILE_SUFFIX); ++i) file[at++] = FILE_SUFFIX[i];
  return file;  // the last one stays the terminator
}();

bool is_separator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

// `path` holds a folder in its first `length` characters.
[[gnu::cold]] void* load_from_folder(const LibraryLoaderCalls& calls, wchar_t* path,
                                     std::uint32_t length) {
  while (length > 0 && is_separator(path[length - 1])) --length;
  if (length == 0) return nullptr;  // no folder: that would be a bare name
  if (length + FILE_IN_FOLDER.size() > PATH_CAPACITY) return nullptr;
  for (const wchar_t c : FILE_IN_FOLDER) path[length++] = c;
  return calls.load_file(path);
}

bool whole(std::uint32_t written) {
  return written > 0 && written < PATH_CAPACITY;
}

}  // namespace

// Cold: it runs once per placement, so it is compiled for size.
[[gnu::cold]] void* load_panel_tone(const LibraryLoaderCalls& calls) {
  if (void* handle = calls.load_from_safe_folders(NAME); handle != nullptr) return handle;
  if (!calls.search_flags_refused()) return nullptr;  // the loader searched: it is not there

  // The same two folders by full path, for loaders without the search flags.
  wchar_t path[PATH_CAPACITY];
  if (std::uint32_t written = calls.program_file(path, PATH_CAPACITY); whole(written)) {
    while (written > 0 && !is_separator(path[written - 1])) --written;  // drop the file name
    if (void* handle = load_from_folder(calls, path, written); handle != nullptr) return handle;
  }
  if (const std::uint32_t written = calls.system_folder(path, PATH_CAPACITY); whole(written)) {
    return load_from_folder(calls, path, written);
  }
  return nullptr;
}

}  // namespace frame
