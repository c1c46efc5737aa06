// Where PanelTone is looked for, with a scripted stand-in for the Windows loader: an old loader
// that refuses the search flags, a program folder, a system folder and the files in them.
#include "frame/sound_library_search.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// The defaults describe a loader that knows the search flags but finds nothing; a case overrides
// only what differs.
struct System {
  bool has_search_flags = true;
  bool found_by_safe_search = false;
  std::wstring program_file = L"C:\\Sim\\fs.exe";
  std::wstring system_folder = L"C:\\Windows\\system32";
  std::vector<std::wstring> files;  // full paths that a load by path finds
};

// The scripted calls take no context argument, so they read this global. A test has to set it, and
// clear tried, before each search.
System sys;
std::vector<std::wstring> tried;  // every name or path handed to the loader, in order
int library = 0;

// Null can mean that the flags were refused or that nothing was found. search_flags_refused tells
// the two apart, and only a refusal may lead on to the folders.
void* load_from_safe_folders(const wchar_t* name) {
  tried.emplace_back(name);
  return sys.has_search_flags && sys.found_by_safe_search ? &library : nullptr;
}
bool search_flags_refused() {
  return !sys.has_search_flags;
}
// Records the path before looking for it, so failed attempts appear in tried as well. The match is
// exact, without regard to equivalent spellings of a path.
void* load_file(const wchar_t* path) {
  tried.emplace_back(path);
  for (const std::wstring& file : sys.files) {
    if (file == path) return &library;
  }
  return nullptr;
}
// As GetModuleFileNameW: truncates, and then returns `size`.
std::uint32_t program_file(wchar_t* buffer, std::uint32_t size) {
  // Keeps one character for the terminator, so size must be at least 1. The 13-character default
  // path comes back whole with a size of 14; with a size of 10, nine characters are copied and 10
  // is returned.
  const std::size_t n = std::min<std::size_t>(sys.program_file.size(), size - 1);
  sys.program_file.copy(buffer, n);
  buffer[n] = L'\0';
  return sys.program_file.size() >= size ? size : static_cast<std::uint32_t>(n);
}
// As GetSystemDirectoryW: when the buffer is too small, writes nothing and returns the size needed.
std::uint32_t system_folder(wchar_t* buffer, std::uint32_t size) {
  // The needed size includes the terminator, while the length returned on success does not. The
  // 19-character default gives 20 when size is 19, and 19 when size is 20.
  if (sys.system_folder.size() + 1 > size)
    return static_cast<std::uint32_t>(sys.system_folder.size() + 1);
  buffer[sys.system_folder.copy(buffer, sys.system_folder.size())] = L'\0';
  return static_cast<std::uint32_t>(sys.system_folder.size());
}

// The order must follow the fields of LibraryLoaderCalls. The two load functions share a
// signature, as do the two folder queries, so swapping either pair would still compile.
constexpr frame::LibraryLoaderCalls scripted = {load_from_safe_folders, search_flags_refused,
                                                load_file, program_file, system_folder};

// These strings must stay above cases, which copies them: globals in one file are initialized from
// top to bottom.
const std::wstring BESIDE_PROGRAM = L"C:\\Sim\\PanelTone.dll";
const std::wstring IN_SYSTEM = L"C:\\Windows\\system32\\PanelTone.dll";
// At 5003 characters, far beyond the 1024 of the path buffer.
const std::wstring LONG_FOLDER = L"C:\\" + std::wstring(5000, L'x');
// With "\\PanelTone.dll" and its terminator, exactly the 1024 characters of the path buffer.
const std::wstring FITTING_FOLDER =
    L"C:\\" + std::wstring(1024 - std::size(L"\\PanelTone.dll") - std::size(L"C:\\") + 1, L'f');
// FITTING_FOLDER has 1009 characters: with 14 for the separator and file name and 1 for the
// terminator that makes 1024. One more character makes 1025, so this folder must be skipped.
const std::wstring ONE_TOO_LONG = FITTING_FOLDER + L"f";
const std::wstring IN_FITTING = FITTING_FOLDER + L"\\PanelTone.dll";
const std::wstring IN_ONE_TOO_LONG = ONE_TOO_LONG + L"\\PanelTone.dll";

// tried is the complete expected list of attempts in order, and loaded says whether a handle comes
// back.
struct Case {
  const char* name;
  System system;
  std::vector<std::wstring> tried;
  bool loaded;
};

// The bare name comes first in every case, and full paths follow only where the flags are refused.
// A folder that is missing, cut short or too long is passed over without ending the search. The
// neither-folder case offers the file under relative names, which must not be tried. The
// trailing-separator case expects no doubled separator.
const Case cases[] = {
    {"found by the safe search", {.found_by_safe_search = true, .files = {}}, {L"PanelTone"}, true},
    {"the safe search finds nothing: nowhere else is tried", {}, {L"PanelTone"}, false},
    {"old loader, beside the program",
     {.has_search_flags = false, .files = {BESIDE_PROGRAM, IN_SYSTEM}},
     {L"PanelTone", BESIDE_PROGRAM},
     true},
    {"old loader, in the system folder only",
     {.has_search_flags = false, .files = {IN_SYSTEM}},
     {L"PanelTone", BESIDE_PROGRAM, IN_SYSTEM},
     true},
    {"old loader, in neither folder",
     {.has_search_flags = false, .files = {L"PanelTone.dll", L".\\PanelTone.dll"}},
     {L"PanelTone", BESIDE_PROGRAM, IN_SYSTEM},
     false},
    {"old loader, a program path too long to read whole",
     {.has_search_flags = false, .program_file = LONG_FOLDER + L"\\fs.exe", .files = {IN_SYSTEM}},
     {L"PanelTone", IN_SYSTEM},
     true},
    {"old loader, a program path with no folder is never a bare name",
     {.has_search_flags = false, .program_file = L"fs.exe", .files = {IN_SYSTEM}},
     {L"PanelTone", IN_SYSTEM},
     true},
    {"old loader, a system folder too long to read",
     {.has_search_flags = false,
      .program_file = L"fs.exe",
      .system_folder = LONG_FOLDER,
      .files = {}},
     {L"PanelTone"},
     false},
    {"old loader, a system folder with a trailing separator",
     {.has_search_flags = false, .system_folder = L"C:\\Windows\\system32\\", .files = {IN_SYSTEM}},
     {L"PanelTone", BESIDE_PROGRAM, IN_SYSTEM},
     true},
    {"old loader, a system folder that just leaves room for the file name",
     {.has_search_flags = false,
      .program_file = L"fs.exe",
      .system_folder = FITTING_FOLDER,
      .files = {IN_FITTING}},
     {L"PanelTone", IN_FITTING},
     true},
    {"old loader, a system folder one character too long for the file name",
     {.has_search_flags = false,
      .program_file = L"fs.exe",
      .system_folder = ONE_TOO_LONG,
      .files = {IN_ONE_TOO_LONG}},
     {L"PanelTone"},
     false},
    {"old loader, a program folder that just leaves room for the file name",
     {.has_search_flags = false,
      .program_file = FITTING_FOLDER + L"\\fs.exe",
      .files = {IN_FITTING}},
     {L"PanelTone", IN_FITTING},
     true},
    {"old loader, a program folder one character too long for the file name",
     {.has_search_flags = false,
      .program_file = ONE_TOO_LONG + L"\\fs.exe",
      .files = {IN_ONE_TOO_LONG, IN_SYSTEM}},
     {L"PanelTone", IN_SYSTEM},
     true},
};

TEST(PanelToneSearch, TriesOnlyTheProgramAndSystemFoldersInThatOrder) {
  for (const Case& c : cases) {
    sys = c.system;
    tried.clear();
    void* const handle = frame::load_panel_tone(scripted);
    EXPECT_EQ(handle != nullptr, c.loaded) << c.name;
    // Compares the whole sequence, so an extra or misplaced attempt fails even when the right file
    // was loaded.
    EXPECT_EQ(tried, c.tried) << c.name;
  }
}

TEST(PanelToneSearch, AFolderThatLeavesNoRoomForTheFileNameIsSkipped) {
  // The path fits the buffer, the file name after it does not.
  for (std::size_t length = 1000; length < 1030; ++length) {
    // The prefix takes 3 characters, so the folder is exactly length long. The range crosses both
    // limits: 1009 is the last length that leaves room for the file name, and from 1024 on
    // system_folder itself reports the buffer as too small.
    sys = {.has_search_flags = false,
           .program_file = L"fs.exe",
           .system_folder = L"C:\\" + std::wstring(length - 3, L'y'),
           .files = {}};
    // Set separately because it is built from the folder assigned just above.
    sys.files = {sys.system_folder + L"\\PanelTone.dll"};
    tried.clear();
    frame::load_panel_tone(scripted);
    // Skipping the folder is allowed here; what must not appear is a shortened path.
    for (const std::wstring& path : tried) {
      EXPECT_TRUE(path == L"PanelTone" || path == sys.files[0]) << "a cut path at " << length;
    }
  }
}

}  // namespace
