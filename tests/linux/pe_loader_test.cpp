// Our loader on the shipped modules and on fixtures made to show its bookkeeping: every shipped
// module moved off its own base and found as it is at its own, each section protected as its flags
// ask, nothing left mapped or listed after a failed load, DllMain told each reason, and a TLS
// directory refused. A PanelTone lies beside this test program.
#include "host/linux/pe_loader.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "host/pe/pe_image.h"
#include "shipped_module_names.h"
#include "tests/host/fixtures/pe_forge.h"
#include "tests/host/fixtures/write_bytes.h"

namespace {

namespace fs = std::filesystem;
using host::linux_x86::Library;
using host::linux_x86::LoadFailure;

std::string shipped(const char* name) {
  return std::string(MODULE_DIRECTORY) + "/" + name + ".gau";
}
std::string fixture(const char* name) {
  return std::string(FIXTURE_DIRECTORY) + "/" + name + ".gau";
}

std::uint32_t linked_base(const std::string& path) {
  return pe::read(path).image->image_base;
}

// Whether any page of [address, address + size) is mapped.
bool mapped(std::uintptr_t address, std::size_t size) {
  unsigned char pages[64];
  for (std::size_t at = 0; at < size; at += 64 * 4096) {
    const std::size_t part = std::min<std::size_t>(size - at, 64 * 4096);
    errno = 0;
    if (mincore(reinterpret_cast<void*>(address + at), part, pages) == 0) return true;
    if (errno != ENOMEM) return true;
  }
  return false;
}

// The protection of the mapping that holds `address`, as /proc/self/maps gives it ("r-x").
std::string protection_at(const void* address) {
  std::ifstream maps("/proc/self/maps");
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::string line;
  while (std::getline(maps, line)) {
    unsigned long start = 0, end = 0;
    char perms[5] = {};
    if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, perms) == 3 && at >= start &&
        at < end) {
      return std::string(perms, 3);
    }
  }
  return "unmapped";
}

// The bytes of every readable section, as loaded.
std::vector<std::uint8_t> readable_bytes(const Library& l) {
  std::vector<std::uint8_t> bytes(l.size, 0);
  for (const pe::Section& s : l.image.sections) {
    if (s.readable())
      std::memcpy(&bytes[s.virtual_address], l.base + s.virtual_address, s.mapped_size());
  }
  return bytes;
}

std::uint32_t u32(const std::vector<std::uint8_t>& m, std::uint32_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, &m[at], 4);
  return v;
}

// Each module at its own base, then with that base taken, elsewhere: every address its
// relocations name moved by the distance, and every other byte the same.
TEST(PeLoader, EveryShippedModuleWorksAtAnotherBase) {
  for (const char* name : SHIPPED_MODULES) {
    const std::string path = shipped(name);
    const std::uint32_t base = linked_base(path);
    LoadFailure failure;
    Library* own = host::linux_x86::load_file(path, &failure);
    ASSERT_NE(own, nullptr) << name << ": " << failure.why;
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(own->base), base) << name;
    const std::vector<std::uint8_t> at_own = readable_bytes(*own);
    ASSERT_TRUE(host::linux_x86::release(own->base));

    void* taken = mmap(reinterpret_cast<void*>(static_cast<std::uintptr_t>(base)), 4096, PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(taken), base) << name;
    Library* moved = host::linux_x86::load_file(path, &failure);
    ASSERT_NE(moved, nullptr) << name << ": " << failure.why;
    const std::uint32_t delta =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(moved->base)) - base;
    EXPECT_NE(delta, 0u) << name;
    const std::vector<std::uint8_t> elsewhere = readable_bytes(*moved);
    const std::vector<std::uint32_t>& sites = moved->image.relocation_sites;
    EXPECT_FALSE(sites.empty()) << name << " has no relocations to try";
    std::vector<bool> relocated(moved->size, false);
    for (const std::uint32_t site : sites) {
      EXPECT_EQ(u32(elsewhere, site), u32(at_own, site) + delta) << name << " at " << site;
      for (std::uint32_t i = 0; i < 4; ++i) relocated[site + i] = true;
    }
    std::size_t differing = 0;
    for (std::uint32_t i = 0; i < moved->size; ++i) {
      differing += !relocated[i] && elsewhere[i] != at_own[i];
    }
    EXPECT_EQ(differing, 0u) << name << ": bytes no relocation names differ";
    ASSERT_TRUE(host::linux_x86::release(moved->base));
    munmap(taken, 4096);
  }
}

TEST(PeLoader, ProtectsEachSectionAsItsFlagsAskAndNothingWritableRuns) {
  // Under qemu-i386-static no guest page runs on the CPU, and the maps show none executable, this
  // test's own code included: there only the read and write columns can be compared.
  const bool maps_show_execution =
      protection_at(reinterpret_cast<const void*>(&protection_at)) == "r-x";
  for (const char* name : SHIPPED_MODULES) {
    LoadFailure failure;
    Library* l = host::linux_x86::load_file(shipped(name), &failure);
    ASSERT_NE(l, nullptr) << name << ": " << failure.why;
    EXPECT_EQ(protection_at(l->base), "r--") << name << ": headers";
    for (const pe::Section& s : l->image.sections) {
      const std::string expected = s.executable() ? (maps_show_execution ? "r-x" : "r--")
                                   : s.writable() ? "rw-"
                                                  : "r--";
      for (std::uint32_t at = 0; at < s.mapped_size(); at += 4096) {
        EXPECT_EQ(protection_at(l->base + s.virtual_address + at), expected)
            << name << " " << s.name << " +" << at;
      }
    }
    ASSERT_TRUE(host::linux_x86::release(l->base));
  }
}

// The first fails as its imports are bound, the second as its DllMain refuses: both after the
// image was mapped.
TEST(PeLoader, AFailedLoadLeavesNothingMappedOrListed) {
  struct Case {
    std::string path;
    std::uint32_t code;
    const char* why;
  } cases[] = {
      {CHATTY_GAUGE, host::linux_x86::ERROR_PROC_NOT_FOUND, "imports KERNEL32 GetStdHandle"},
      {fixture("refusing_gauge"), host::linux_x86::ERROR_DLL_INIT_FAILED,
       "its DllMain refused to attach"},
  };
  for (const Case& c : cases) {
    const pe::Image image = *pe::read(c.path).image;
    ASSERT_FALSE(mapped(image.image_base, image.size_of_image)) << c.path;
    LoadFailure failure;
    EXPECT_EQ(host::linux_x86::load_file(c.path, &failure), nullptr) << c.path;
    EXPECT_EQ(failure.code, c.code) << c.path;
    EXPECT_NE(failure.why.find(c.why), std::string::npos) << failure.why;
    EXPECT_FALSE(mapped(image.image_base, image.size_of_image)) << c.path << " left mapped";
    EXPECT_EQ(host::linux_x86::loaded_named(fs::path(c.path).filename().string()), nullptr)
        << c.path << " left listed";
    if (Library* tone = host::linux_x86::loaded_named("PanelTone.dll")) {
      host::linux_x86::release(tone->base);
    }
  }
}

// What a refused DllMain loaded stays loaded, as on Windows: the refusal removes that library and
// no other.
TEST(PeLoader, ARefusedAttachRemovesExactlyTheRefusedLibrary) {
  LoadFailure failure;
  EXPECT_EQ(host::linux_x86::load_file(fixture("refusing_gauge"), &failure), nullptr);
  EXPECT_EQ(host::linux_x86::loaded_named("refusing_gauge.gau"), nullptr);
  Library* tone = host::linux_x86::loaded_named("PanelTone.dll");
  ASSERT_NE(tone, nullptr) << "the library its DllMain loaded was removed in its place";
  EXPECT_EQ(tone->references, 1u);
  EXPECT_TRUE(host::linux_x86::release(tone->base));
}

// The fixture refuses the load when its first call says anything but attach, and shows it was
// told detach by loading PanelTone then.
TEST(PeLoader, DllMainIsToldAttachAtTheFirstLoadAndDetachAtTheLastRelease) {
  LoadFailure failure;
  Library* l = host::linux_x86::load_file(fixture("reasons_gauge"), &failure);
  ASSERT_NE(l, nullptr) << failure.why;
  void* handle = l->base;
  EXPECT_EQ(host::linux_x86::load_file(fixture("reasons_gauge"), &failure), l);
  EXPECT_TRUE(host::linux_x86::release(handle));
  EXPECT_EQ(host::linux_x86::loaded_named("PanelTone.dll"), nullptr) << "detached too early";
  EXPECT_TRUE(host::linux_x86::release(handle));
  Library* tone = host::linux_x86::loaded_named("PanelTone.dll");
  ASSERT_NE(tone, nullptr) << "DllMain was not told DLL_PROCESS_DETACH at the last release";
  EXPECT_TRUE(host::linux_x86::release(tone->base));
}

// The host fixture with one change to its bytes, in a folder of its own that lives as long as it.
class PatchedFixture {
 public:
  explicit PatchedFixture(void (*patch)(pe_forge::Bytes&)) {
    bytes_ = pe::read_bytes(fixture("host_fixture")).bytes.value_or(pe_forge::Bytes{});
    patch(bytes_);
    char folder[] = "/tmp/pe_loader_test_XXXXXX";
    folder_ = mkdtemp(folder) != nullptr ? folder : "";
    host_fixture::write_bytes(path(), bytes_);
  }
  ~PatchedFixture() { fs::remove_all(folder_); }
  PatchedFixture(const PatchedFixture&) = delete;
  PatchedFixture& operator=(const PatchedFixture&) = delete;
  std::string path() const { return folder_ + "/host_fixture.gau"; }
  pe::Image image() const { return *pe::parse(bytes_).image; }

 private:
  pe_forge::Bytes bytes_;
  std::string folder_;
};

// Each is refused before anything runs, and nothing stays mapped.
TEST(PeLoader, RefusesWhatItDoesNotProvide) {
  struct Case {
    const char* what;
    void (*patch)(pe_forge::Bytes&);
    std::uint32_t code;
    const char* why;
  } cases[] = {
      // Its callbacks would run before any call we shield; Windows runs them, we refuse it.
      {"a TLS directory",
       [](pe_forge::Bytes& b) {
         const pe::Image image = *pe::parse(b).image;
         pe_forge::set_directory(b, 9, image.sections.back().virtual_address, 24);
       },
       host::linux_x86::ERROR_BAD_EXE_FORMAT,
       "has a TLS directory, whose callbacks this loader does not run"},
      // A DLL whose name only begins as ours does is another DLL.
      {"a DLL named like KERNEL32",
       [](pe_forge::Bytes& b) {
         const std::string name = "KERNEL32.dll";
         const auto at = std::search(b.begin(), b.end(), name.begin(), name.end());
         if (at != b.end()) at[name.size() - 1] = 'x';
       },
       host::linux_x86::ERROR_MOD_NOT_FOUND,
       "imports KERNEL32.dlx, which this loader does not provide (it provides only KERNEL32)"},
  };
  for (const Case& c : cases) {
    const PatchedFixture patched(c.patch);
    LoadFailure failure;
    EXPECT_EQ(host::linux_x86::load_file(patched.path(), &failure), nullptr) << c.what;
    EXPECT_EQ(failure.code, c.code) << c.what;
    EXPECT_EQ(failure.why, c.why) << c.what;
    const pe::Image image = patched.image();
    EXPECT_FALSE(mapped(image.image_base, image.size_of_image)) << c.what;
  }
}

}  // namespace
