// Our loader's KERNEL32 as a module calls it: the search flags' documented meaning (where a
// PanelTone is found, and where it never is), reference counts, the error codes, and how the two
// path functions fill a buffer that is too short. A PanelTone lies beside this test program.
#include "host/linux/kernel32.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "host/linux/pe_loader.h"

namespace {

namespace fs = std::filesystem;
using host::linux_x86::kernel32_function;

#define WINAPI __attribute__((stdcall))
using LoadLibraryExW = void*(WINAPI*)(const char16_t*, void*, std::uint32_t);
using FreeLibrary = int(WINAPI*)(void*);
using GetLastError = std::uint32_t(WINAPI*)();
using GetModuleFileNameW = std::uint32_t(WINAPI*)(void*, char16_t*, std::uint32_t);
using GetSystemDirectoryW = std::uint32_t(WINAPI*)(char16_t*, std::uint32_t);

constexpr std::uint32_t ALTERED_SEARCH_PATH = 0x8;
constexpr std::uint32_t SEARCH_APPLICATION_DIR = 0x200;
constexpr std::uint32_t SEARCH_SYSTEM32 = 0x800;
constexpr std::uint32_t DATAFILE = 0x2;

template <class F>
F function(const char* name) {
  return reinterpret_cast<F>(kernel32_function(name));
}
const auto load = function<LoadLibraryExW>("LoadLibraryExW");
const auto release = function<FreeLibrary>("FreeLibrary");
const auto last_error = function<GetLastError>("GetLastError");
const auto module_file = function<GetModuleFileNameW>("GetModuleFileNameW");
const auto system_folder = function<GetSystemDirectoryW>("GetSystemDirectoryW");

std::u16string wide(const std::string& s) {
  return {s.begin(), s.end()};  // the paths here are ASCII
}

fs::path program_folder() {
  return fs::path(host::linux_x86::program_path()).parent_path();
}

// A scratch folder that is the current one while it lives, with a PanelTone planted in it.
class PlantedHere {
 public:
  PlantedHere() {
    char name[] = "/tmp/kernel32_test_XXXXXX";
    folder_ = mkdtemp(name);
    fs::copy_file(program_folder() / "PanelTone.dll", folder_ / "PanelTone.dll");
    old_ = fs::current_path();
    fs::current_path(folder_);
  }
  ~PlantedHere() {
    fs::current_path(old_);
    fs::remove_all(folder_);
  }
  PlantedHere(const PlantedHere&) = delete;
  PlantedHere& operator=(const PlantedHere&) = delete;
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_, old_;
};

std::string path_of(void* module) {
  char16_t buffer[4096];
  const std::uint32_t n = module_file(module, buffer, 4096);
  return {buffer, buffer + n};
}

TEST(Kernel32, TheSafeSearchFindsTheProgramsFolderAndNeverTheCurrentOne) {
  PlantedHere planted;
  void* tone = load(u"PanelTone", nullptr, SEARCH_APPLICATION_DIR | SEARCH_SYSTEM32);
  ASSERT_NE(tone, nullptr) << last_error();
  EXPECT_EQ(fs::path(path_of(tone)), program_folder() / "PanelTone.dll");
  EXPECT_TRUE(release(tone));

  // Only the system folder: the copies beside the program and here are not looked at.
  EXPECT_EQ(load(u"PanelTone.dll", nullptr, SEARCH_SYSTEM32), nullptr);
  EXPECT_EQ(last_error(), host::linux_x86::ERROR_MOD_NOT_FOUND);
}

TEST(Kernel32, NoSearchReachesTheCurrentFolderOrPath) {
  PlantedHere planted;
  // No flags: the program's folder first, as on Windows.
  void* first = load(u"PanelTone.dll", nullptr, 0);
  ASSERT_NE(first, nullptr) << last_error();
  EXPECT_EQ(fs::path(path_of(first)), program_folder() / "PanelTone.dll");
  EXPECT_TRUE(release(first));

  // A name of the current folder, also on PATH, that is nowhere else: never found.
  fs::copy_file(planted.folder() / "PanelTone.dll", planted.folder() / "Planted.dll");
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", (planted.folder().string() + ":" + path).c_str(), 1);
  for (const std::uint32_t flags : {0u, SEARCH_APPLICATION_DIR | SEARCH_SYSTEM32}) {
    EXPECT_EQ(load(u"planted", nullptr, flags), nullptr) << flags;
    EXPECT_EQ(last_error(), host::linux_x86::ERROR_MOD_NOT_FOUND);
  }
  setenv("PATH", path.c_str(), 1);
}

TEST(Kernel32, APathIsTakenOnlyInsideTheSafeFoldersAndIsOneLibraryHoweverSpelt) {
  const std::string folder = program_folder().string();
  void* a = load(wide(folder + "\\PanelTone.dll").c_str(), nullptr, ALTERED_SEARCH_PATH);
  ASSERT_NE(a, nullptr) << last_error();
  for (const std::string& spelling :
       {folder + "/./PanelTone.dll", folder + "//PanelTone.dll",
        folder + "/../" + program_folder().filename().string() + "/PanelTone.dll"}) {
    EXPECT_EQ(load(wide(spelling).c_str(), nullptr, 0), a) << spelling;
  }
  // A bare name of a library loaded already is that library, whatever the flags.
  EXPECT_EQ(load(u"PANELTONE.DLL", nullptr, SEARCH_SYSTEM32), a);
  EXPECT_EQ(host::linux_x86::loaded_named("PanelTone.dll")->references, 5u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(release(a));
  EXPECT_NE(host::linux_x86::library_of(a), nullptr) << "one reference is left";
  EXPECT_TRUE(release(a));
  EXPECT_EQ(host::linux_x86::library_of(a), nullptr) << "the last release unloads it";
  EXPECT_FALSE(release(a));
  EXPECT_EQ(last_error(), host::linux_x86::ERROR_MOD_NOT_FOUND);

  // Copies elsewhere, each where a path could lead: never loaded, never under the current folder.
  PlantedHere planted;
  fs::create_directories(planted.folder() / "C:" / "Windows" / "System32");
  fs::copy_file(planted.folder() / "PanelTone.dll",
                planted.folder() / "C:" / "Windows" / "System32" / "PanelTone.dll");
  const std::string outside[] = {
      planted.folder().string() + "/PanelTone.dll",  // absolute, another folder
      "PanelTone.dll/../PanelTone.dll",              // relative
      ".\\PanelTone.dll",
      "C:\\Windows\\System32\\PanelTone.dll",  // a drive, here under the current folder
      "\\\\server\\share\\PanelTone.dll",      // a share
      folder + "/sub/../../" + planted.folder().filename().string() + "/PanelTone.dll",
  };
  for (const std::string& name : outside) {
    EXPECT_EQ(load(wide(name).c_str(), nullptr, 0), nullptr) << name;
    EXPECT_EQ(last_error(), host::linux_x86::ERROR_MOD_NOT_FOUND) << name;
  }
}

TEST(Kernel32, RefusesWhatItDoesNotDoWithInvalidParameter) {
  struct Case {
    const char* name;
    void* file;
    std::uint32_t flags;
  } cases[] = {
      {"a file handle", reinterpret_cast<void*>(4), 0},
      {"as a data file", nullptr, DATAFILE},
      {"the altered path and a search flag", nullptr, ALTERED_SEARCH_PATH | SEARCH_SYSTEM32},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(load(u"PanelTone.dll", c.file, c.flags), nullptr) << c.name;
    EXPECT_EQ(last_error(), host::linux_x86::ERROR_INVALID_PARAMETER) << c.name;
  }
  EXPECT_EQ(load(nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(last_error(), host::linux_x86::ERROR_INVALID_PARAMETER);
  EXPECT_EQ(load(u"/nowhere/PanelTone.dll", nullptr, 0), nullptr);
  EXPECT_EQ(last_error(), host::linux_x86::ERROR_MOD_NOT_FOUND);
}

// A name is read no further than the longest Windows takes: one longer, or one without an end
// before a page the module cannot read, is refused, never read past.
TEST(Kernel32, RefusesANameLongerThanWindowsTakes) {
  const std::u16string long_name(40000, u'a');
  EXPECT_EQ(load(long_name.c_str(), nullptr, 0), nullptr);
  EXPECT_EQ(last_error(), host::linux_x86::ERROR_FILENAME_EXCED_RANGE);

  const std::size_t bytes = 32768 * sizeof(char16_t);
  void* pages =
      mmap(nullptr, bytes + 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  auto* unterminated = static_cast<char16_t*>(pages);
  std::fill(unterminated, unterminated + 32768, u'a');
  ASSERT_EQ(mprotect(static_cast<char*>(pages) + bytes, 4096, PROT_NONE), 0);
  EXPECT_EQ(load(unterminated, nullptr, 0), nullptr);
  EXPECT_EQ(last_error(), host::linux_x86::ERROR_FILENAME_EXCED_RANGE);
  munmap(pages, bytes + 4096);
}

// Each failure leaves its own code, even after another failure left a different one; a success
// leaves what was there.
TEST(Kernel32, EveryFailureSetsTheLastErrorAsWindowsDoes) {
  const fs::path unbindable = program_folder() / "Unbindable.dll";
  const fs::path not_an_image = program_folder() / "NotAnImage.dll";
  fs::copy_file(CHATTY_GAUGE, unbindable, fs::copy_options::overwrite_existing);
  std::ofstream(not_an_image) << "plain text\n";
  char16_t buffer[64];
  struct Case {
    const char* what;
    std::function<bool()> fails;
    std::uint32_t error;
  } cases[] = {
      {"a module importing what we lack",
       [] { return load(u"Unbindable.dll", nullptr, SEARCH_APPLICATION_DIR) == nullptr; },
       host::linux_x86::ERROR_PROC_NOT_FOUND},
      {"a file that is no image",
       [] { return load(u"NotAnImage.dll", nullptr, SEARCH_APPLICATION_DIR) == nullptr; },
       host::linux_x86::ERROR_BAD_EXE_FORMAT},
      {"a name nowhere", [] { return load(u"Nowhere.dll", nullptr, 0) == nullptr; },
       host::linux_x86::ERROR_MOD_NOT_FOUND},
      {"the file name of no library",
       [&] { return module_file(reinterpret_cast<void*>(0x1000), buffer, 64) == 0; },
       host::linux_x86::ERROR_MOD_NOT_FOUND},
      {"the file name into no buffer", [] { return module_file(nullptr, nullptr, 64) == 0; },
       host::linux_x86::ERROR_INVALID_PARAMETER},
      {"the system folder into no buffer", [] { return system_folder(nullptr, 64) == 0; },
       host::linux_x86::ERROR_INVALID_PARAMETER},
      {"no buffer at all", [&] { return module_file(nullptr, buffer, 0) == 0; },
       host::linux_x86::ERROR_INSUFFICIENT_BUFFER},
      {"a release of no library", [] { return release(reinterpret_cast<void*>(0x1000)) == 0; },
       host::linux_x86::ERROR_MOD_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // Another code first, so that one left unset shows.
    load(u"PanelTone.dll", nullptr, DATAFILE);
    ASSERT_EQ(last_error(), host::linux_x86::ERROR_INVALID_PARAMETER);
    if (c.error == host::linux_x86::ERROR_INVALID_PARAMETER) load(u"Nowhere.dll", nullptr, 0);
    EXPECT_TRUE(c.fails()) << c.what;
    EXPECT_EQ(last_error(), c.error) << c.what;
  }
  // Asking the system folder's size with no buffer is no failure.
  load(u"Nowhere.dll", nullptr, 0);
  EXPECT_EQ(system_folder(nullptr, 0),
            std::char_traits<char>::length(host::linux_x86::SYSTEM_FOLDER) + 1);
  void* tone = load(u"PanelTone.dll", nullptr, 0);
  EXPECT_NE(tone, nullptr);
  EXPECT_EQ(last_error(), host::linux_x86::ERROR_MOD_NOT_FOUND) << "a success changed it";
  release(tone);
  fs::remove(unbindable);
  fs::remove(not_an_image);
}

TEST(Kernel32, PathsTooLongForTheBufferAreCutAsWindowsCutsThem) {
  const std::u16string program = wide(host::linux_x86::program_path());
  char16_t buffer[4096];
  const auto n = static_cast<std::uint32_t>(program.size());
  // Room for the path and its terminator: whole.
  EXPECT_EQ(module_file(nullptr, buffer, n + 1), n);
  EXPECT_EQ(std::u16string(buffer), program);
  // One short: the buffer's size, its last character the terminator.
  EXPECT_EQ(module_file(nullptr, buffer, n), n);
  EXPECT_EQ(last_error(), host::linux_x86::ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buffer), program.substr(0, n - 1));

  const std::u16string system = wide(host::linux_x86::SYSTEM_FOLDER);
  const auto s = static_cast<std::uint32_t>(system.size());
  EXPECT_EQ(system_folder(buffer, s + 1), s);
  EXPECT_EQ(std::u16string(buffer), system);
  buffer[0] = u'x';
  // Too short: the size it needs, terminator included, and nothing written.
  EXPECT_EQ(system_folder(buffer, s), s + 1);
  EXPECT_EQ(buffer[0], u'x');
}

TEST(Kernel32, AModuleImportingAnythingElseIsRefusedNamingTheImport) {
  host::linux_x86::LoadFailure failure;
  EXPECT_EQ(host::linux_x86::load_file(CHATTY_GAUGE, &failure), nullptr);
  EXPECT_EQ(failure.code, host::linux_x86::ERROR_PROC_NOT_FOUND);
  EXPECT_NE(failure.why.find("imports KERNEL32 GetStdHandle, which this loader does not provide"),
            std::string::npos)
      << failure.why;
  EXPECT_EQ(host::linux_x86::load_file(FOREIGN_IMPORT, &failure), nullptr);
  EXPECT_NE(failure.why.find("imports gauge_helper.dll"), std::string::npos) << failure.why;
}

}  // namespace
