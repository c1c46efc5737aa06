// The KERNEL32 that our loader binds a module's imports to: exactly the functions the gauge
// modules call, with their documented meaning, and no other.
//   LoadLibraryExW   the search flags as documented: LOAD_LIBRARY_SEARCH_APPLICATION_DIR (the host
//                    program's folder), _SEARCH_SYSTEM32 (SYSTEM_FOLDER), _SEARCH_DEFAULT_DIRS,
//                    _SEARCH_USER_DIRS (none are added), _SEARCH_DLL_LOAD_DIR (a full path's
//                    folder); none of them: the standard search (program folder, system folder,
//                    current folder, PATH); LOAD_WITH_ALTERED_SEARCH_PATH with a full path. A
//                    name loaded already is that library again. Other flags:
//                    ERROR_INVALID_PARAMETER.
//   FreeLibrary      one reference fewer; the last unloads it
//   GetLastError     what the last of these calls on this thread left
//   GetModuleFileNameW, GetSystemDirectoryW
// Paths reach the module in UTF-16; a backslash in a path it gives is a folder separator.
#pragma once

#include <string>

namespace host::linux_x86 {

// Where LOAD_LIBRARY_SEARCH_SYSTEM32 and the standard search look: the system folder of this
// host's Windows side, which holds no DLL unless one is installed there.
inline constexpr const char* SYSTEM_FOLDER = "/usr/lib/panel_host/system32";

// The implementation bound to an import of this name, or null when there is none.
void* kernel32_function(const char* name);
// "LoadLibraryExW, FreeLibrary, ...": what a refused import is told we do provide.
std::string kernel32_function_names();

// The host program's own path, as GetModuleFileNameW(nullptr) gives it.
std::string program_path();

// `path` from the current folder when it is relative: the loader keeps libraries by full path.
std::string absolute_path(const std::string& path);

}  // namespace host::linux_x86
