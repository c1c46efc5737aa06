// The KERNEL32 that our loader binds a module's imports to: exactly the functions the gauge
// modules call, with their documented meaning, and no other. Nothing is ever loaded from outside
// two folders, the host program's and SYSTEM_FOLDER, whatever a module asks:
//   LoadLibraryExW   a bare name is looked for in the program's folder, then the system folder
//                    (no flags, or _SEARCH_DEFAULT_DIRS), or in the one a flag names
//                    (LOAD_LIBRARY_SEARCH_APPLICATION_DIR, _SEARCH_SYSTEM32; _SEARCH_USER_DIRS and
//                    _SEARCH_DLL_LOAD_DIR add none); a name loaded already is that library again.
//                    A path is taken, dots and repeated separators out, only when its folder is
//                    one of the two: a relative path, a drive or a share never is, so nothing is
//                    found under the current folder or PATH (ERROR_MOD_NOT_FOUND).
//                    LOAD_WITH_ALTERED_SEARCH_PATH with a full path. Other flags, a null name or
//                    a file handle: ERROR_INVALID_PARAMETER; a name of more than 32767
//                    characters, or none that ends there: ERROR_FILENAME_EXCED_RANGE. One file is
//                    one library, however its path is spelt.
//   FreeLibrary      one reference fewer; the last unloads it
//   GetLastError     what the last of these calls on this thread left
//   GetModuleFileNameW, GetSystemDirectoryW: a buffer too short as Windows fills it; a null
//                    buffer of a non-zero size: ERROR_INVALID_PARAMETER, never a fault.
// A handle that is no library: ERROR_MOD_NOT_FOUND. A success leaves the last error as it was,
// but GetModuleFileNameW's, which clears it. Paths reach the module in UTF-16; a backslash in a
// path it gives is a folder separator.
#pragma once

#include <string>

namespace host::linux_x86 {

// Where LOAD_LIBRARY_SEARCH_SYSTEM32 and the standard search look: the system folder of this
// host's Windows side, which holds no DLL unless one is installed there.
inline constexpr const char* SYSTEM_FOLDER = "/usr/lib/panel_host/system32";

// The implementation bound to an import of this name, behind its guard (module_thunk.h), or null
// when there is none.
void* kernel32_function(const char* name);
// "LoadLibraryExW, FreeLibrary, ...": what a refused import is told we do provide.
std::string kernel32_function_names();

// The host program's own path, as GetModuleFileNameW(nullptr) gives it.
std::string program_path();

// `path` from the current folder when it is relative: the loader keeps libraries by full path.
std::string absolute_path(const std::string& path);

}  // namespace host::linux_x86
