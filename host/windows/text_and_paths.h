// Text between the host's strings (UTF-8, so that every name survives whole) and Windows' wide
// strings, and the full form of a path.
#pragma once

#include <string>

namespace host::windows {

std::wstring widen(const std::string& s);
std::string narrow(const std::wstring& w);
// GetFullPathNameW of any length: relative to the current folder, with no `.` or `..` left.
std::wstring full_path(const std::wstring& path);

}  // namespace host::windows
