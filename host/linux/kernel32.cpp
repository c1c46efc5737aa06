#include "host/linux/kernel32.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "host/files/files.h"
#include "host/linux/pe_loader.h"
#include "host/module/module_thunk.h"

namespace host::linux_x86 {
namespace {

// Called by module code: its stack is aligned only to 4 bytes, as on Windows.
#if defined(__i386__)
#define KERNEL32_API __attribute__((stdcall, force_align_arg_pointer))
#else
#define KERNEL32_API  // the loader's fuzz target, on the build machine: never called
#endif

constexpr std::uint32_t LOAD_WITH_ALTERED_SEARCH_PATH = 0x00000008;
constexpr std::uint32_t SEARCH_DLL_LOAD_DIR = 0x00000100;
constexpr std::uint32_t SEARCH_APPLICATION_DIR = 0x00000200;
constexpr std::uint32_t SEARCH_USER_DIRS = 0x00000400;
constexpr std::uint32_t SEARCH_SYSTEM32 = 0x00000800;
constexpr std::uint32_t SEARCH_DEFAULT_DIRS = 0x00001000;
// Any of these bits replaces the standard search with the folders they name; none may be combined
// with LOAD_WITH_ALTERED_SEARCH_PATH.
constexpr std::uint32_t SEARCH_FLAGS = SEARCH_DLL_LOAD_DIR | SEARCH_APPLICATION_DIR |
                                       SEARCH_USER_DIRS | SEARCH_SYSTEM32 | SEARCH_DEFAULT_DIRS;
// The longest path Windows takes, in UTF-16 units; a name is never read further.
constexpr std::size_t MAX_NAME = 32767;

// One per thread, so a failure on one thread does not overwrite the code another is about to read.
thread_local std::uint32_t last_error = 0;

// The name as UTF-8, its backslashes made slashes; nullopt when no terminator ends it within
// MAX_NAME characters, which are all that are read.
std::optional<std::string> utf8_of(const char16_t* text) {
  std::string out;
  std::size_t i = 0;
  for (; i < MAX_NAME && text[i] != 0; ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < MAX_NAME && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (c == u'\\') c = '/';
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  if (i == MAX_NAME && text[i] != 0) return std::nullopt;
  return out;
}

// Malformed UTF-8 is not refused: a stray continuation byte becomes a character of its own value,
// and a sequence cut off by the end of the text keeps the bits read so far.
std::u16string utf16_of(std::string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // The mask strips the length marker from the first byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    std::uint32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// As GetModuleFileNameW writes it: the characters written, the buffer's size when it was too
// short (its last character then the terminator).
std::uint32_t copy_out(const std::u16string& text, char16_t* buffer, std::uint32_t size) {
  if (size == 0) {
    last_error = ERROR_INSUFFICIENT_BUFFER;
    return 0;
  }
  if (buffer == nullptr) {
    last_error = ERROR_INVALID_PARAMETER;
    return 0;
  }
  if (text.size() >= size) {
    std::memcpy(buffer, text.data(), (size - 1) * sizeof(char16_t));
    buffer[size - 1] = 0;
    last_error = ERROR_INSUFFICIENT_BUFFER;
    return size;
  }
  std::memcpy(buffer, text.data(), text.size() * sizeof(char16_t));
  buffer[text.size()] = 0;
  last_error = 0;
  return static_cast<std::uint32_t>(text.size());
}

bool is_file(const std::string& path) {
  struct stat s {};
  return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// `name` in `folder`, its case ignored as Windows ignores it; empty when it is not there.
std::string find_in(const std::string& folder, const std::string& name) {
  if (folder.empty()) return {};
  const std::string exact = folder + "/" + name;
  // The exact spelling wins over one that differs in case, and it saves reading the folder.
  if (is_file(exact)) return exact;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return {};
  std::string found;
  for (int seen = 0; seen < 100000; ++seen) {
    const dirent* e = readdir(dir);
    if (e == nullptr) break;
    if (strcasecmp(e->d_name, name.c_str()) == 0 && is_file(folder + "/" + e->d_name)) {
      found = folder + "/" + e->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

// Windows adds ".dll" to a name without an extension; a trailing dot says it has none.
std::string with_extension(std::string name) {
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  // Only a dot after the last slash starts an extension: "a.b/tone" becomes "a.b/tone.dll",
  // "tone.gau" stays, and "tone." becomes "tone".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    if (dot + 1 == name.size()) name.pop_back();
    return name;
  }
  return name + ".dll";
}

// The only folders anything is loaded from: the host program's, then the system folder.
std::vector<std::string> safe_folders(std::uint32_t flags) {
  const std::string program_folder = folder_of(program_path());
  if ((flags & SEARCH_FLAGS) == 0) return {program_folder, SYSTEM_FOLDER};
  std::vector<std::string> folders;
  if ((flags & (SEARCH_APPLICATION_DIR | SEARCH_DEFAULT_DIRS)) != 0) {
    folders.push_back(program_folder);
  }
  if ((flags & (SEARCH_SYSTEM32 | SEARCH_DEFAULT_DIRS)) != 0) folders.push_back(SYSTEM_FOLDER);
  return folders;
}

// A name with a folder: the file, when the folder, its dots and repeated slashes taken out, is
// one of the safe folders; empty otherwise. A relative path, a drive (C:/...) or a share
// (//server/...) never is: nothing is looked for under the current folder.
std::string in_safe_folder(const std::string& wanted) {
  if (wanted.size() < 2 || wanted[0] != '/' || wanted[1] == '/') return {};
  const std::filesystem::path normal = std::filesystem::path(wanted).lexically_normal();
  const std::string folder = normal.parent_path().string();
  for (const std::string& safe : safe_folders(0)) {
    if (folder == std::filesystem::path(safe).lexically_normal().string()) {
      return find_in(folder, normal.filename().string());
    }
  }
  return {};
}

void* load(const std::string& path) {
  LoadFailure failure;
  Library* l = load_file(path, &failure);
  if (l == nullptr) {
    last_error = failure.code;
    return nullptr;
  }
  return l->base;
}

void* KERNEL32_API load_library_ex_w(const char16_t* name, void* file, std::uint32_t flags) {
  const std::uint32_t known = LOAD_WITH_ALTERED_SEARCH_PATH | SEARCH_FLAGS;
  if (name == nullptr || file != nullptr || (flags & ~known) != 0 ||
      ((flags & LOAD_WITH_ALTERED_SEARCH_PATH) != 0 && (flags & SEARCH_FLAGS) != 0)) {
    last_error = ERROR_INVALID_PARAMETER;
    return nullptr;
  }
  const std::optional<std::string> text = utf8_of(name);
  if (!text) {
    last_error = ERROR_FILENAME_EXCED_RANGE;
    return nullptr;
  }
  const std::string wanted = with_extension(*text);
  if (wanted.find('/') != std::string::npos) {
    if ((flags & SEARCH_DLL_LOAD_DIR) != 0 && wanted[0] != '/') {
      last_error = ERROR_INVALID_PARAMETER;
      return nullptr;
    }
    const std::string found = in_safe_folder(wanted);
    if (found.empty()) {
      last_error = ERROR_MOD_NOT_FOUND;
      return nullptr;
    }
    return load(found);
  }
  // A name loaded already is that library, wherever it came from.
  if (Library* l = loaded_named(wanted)) {
    ++l->references;
    return l->base;
  }
  for (const std::string& folder : safe_folders(flags)) {
    const std::string found = find_in(folder, wanted);
    if (!found.empty()) return load(found);
  }
  last_error = ERROR_MOD_NOT_FOUND;
  return nullptr;
}

int KERNEL32_API free_library(void* module) {
  if (!release(module)) {
    last_error = ERROR_MOD_NOT_FOUND;
    return 0;
  }
  return 1;
}

std::uint32_t KERNEL32_API get_last_error() {
  return last_error;
}

std::uint32_t KERNEL32_API get_module_file_name_w(void* module, char16_t* buffer,
                                                  std::uint32_t size) {
  if (module == nullptr) return copy_out(utf16_of(program_path()), buffer, size);
  const Library* l = library_of(module);
  if (l == nullptr) {
    last_error = ERROR_MOD_NOT_FOUND;
    return 0;
  }
  return copy_out(utf16_of(l->path), buffer, size);
}

// The length without the terminator when it fits; the size it needs, terminator included, when
// it does not, and then nothing is written. The last error is left as it was, as Windows leaves
// it, but for a buffer that is not there.
std::uint32_t KERNEL32_API get_system_directory_w(char16_t* buffer, std::uint32_t size) {
  const std::u16string folder = utf16_of(SYSTEM_FOLDER);
  if (buffer == nullptr && size != 0) {
    last_error = ERROR_INVALID_PARAMETER;
    return 0;
  }
  if (folder.size() >= size) return static_cast<std::uint32_t>(folder.size() + 1);
  std::memcpy(buffer, folder.data(), (folder.size() + 1) * sizeof(char16_t));
  return static_cast<std::uint32_t>(folder.size());
}

struct Function {
  const char* name;
  const void* address;
  std::uint32_t argument_count;
};
const Function FUNCTIONS[] = {
    {"LoadLibraryExW", reinterpret_cast<const void*>(load_library_ex_w), 3},
    {"FreeLibrary", reinterpret_cast<const void*>(free_library), 1},
    {"GetLastError", reinterpret_cast<const void*>(get_last_error), 0},
    {"GetModuleFileNameW", reinterpret_cast<const void*>(get_module_file_name_w), 3},
    {"GetSystemDirectoryW", reinterpret_cast<const void*>(get_system_directory_w), 2},
};

}  // namespace

void* kernel32_function(const char* name) {
  for (const Function& f : FUNCTIONS) {
    if (std::strcmp(f.name, name) == 0) {
      return const_cast<void*>(guard_of(f.address, f.argument_count, f.name));
    }
  }
  return nullptr;
}

std::string kernel32_function_names() {
  std::string names;
  for (const Function& f : FUNCTIONS) names += (names.empty() ? "" : ", ") + std::string(f.name);
  return names;
}

// Only the current folder is put in front; "..", "." and links stay, so two spellings of one file
// remain two paths. When the current folder cannot be read, the path comes back unchanged.
std::string absolute_path(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char here[4096];
  if (getcwd(here, sizeof here) == nullptr) return path;
  return std::string(here) + "/" + path;
}

std::string program_path() {
  static const std::string path = [] {
    char buffer[4096];
    // readlink writes no terminator, so the string is built from the returned length. The link is
    // read once and kept; on failure the path is empty.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }();
  return path;
}

}  // namespace host::linux_x86
