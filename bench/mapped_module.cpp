// A shipped module run as shipped, in a 32-bit Linux process: its sections mapped at any address,
// its base relocations applied, its KERNEL32 imports bound to stubs, its exports found by name.
// Nothing of it runs but the callbacks the benchmark calls. The file is our own build output;
// reading is still bounded by the file's size.
//   gauge_update_shipped MODULE.gau ARGS...
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/module_records.h"

namespace bench {
namespace {

// Under stdcall the called function pops its own arguments, so each stub's parameters must match
// the KERNEL32 function it stands for. Three 4-byte parameters pop 12 bytes; any other count would
// leave the gauge's stack pointer wrong on return.
#define WINAPI_STUB __attribute__((stdcall))

// PanelTone is never there: the gauge runs without sound, as on a machine without it.
void* WINAPI_STUB load_library_ex_w(const void*, void*, std::uint32_t) {
  return nullptr;
}
int WINAPI_STUB free_library(void*) {
  return 1;
}
// A loader that knows the search flags: the folder fallback is never taken.
std::uint32_t WINAPI_STUB get_last_error() {
  return 0;
}
std::uint32_t WINAPI_STUB no_folder(void*, std::uint32_t) {
  return 0;
}
std::uint32_t WINAPI_STUB no_module_file(void*, void*, std::uint32_t) {
  return 0;
}

struct Stub {
  const char* name;
  void* function;
};
// Names are matched exactly, case included. A module importing a KERNEL32 function that has no row
// here is refused by bind().
const Stub KERNEL32_STUBS[] = {
    {"LoadLibraryExW", reinterpret_cast<void*>(load_library_ex_w)},
    {"FreeLibrary", reinterpret_cast<void*>(free_library)},
    {"GetLastError", reinterpret_cast<void*>(get_last_error)},
    {"GetSystemDirectoryW", reinterpret_cast<void*>(no_folder)},
    {"GetModuleFileNameW", reinterpret_cast<void*>(no_module_file)},
};

// Both point into the mapped image and stay null until find_exports() meets their names.
GAUGESLINKAGE* linkage = nullptr;
IMPORT_TABLE* imports = nullptr;

// Holds the file's bytes, addressed by file offset, beside the image, addressed relative to base.
// Nothing unmaps the image, so pointers into it hold until the process ends.
struct Mapping {
  std::vector<std::uint8_t> file;
  std::uint8_t* base = nullptr;
  std::uint32_t size = 0;
  std::string error;

  bool fail(const std::string& why) {
    error = why;
    return false;
  }
  // A field past the end of a short file reads as 0, which the checks in map() then meet: an empty
  // file fails on its first signature. Copying also allows unaligned offsets.
  std::uint32_t file_u32(std::size_t at) const {
    std::uint32_t v = 0;
    if (at + 4 <= file.size()) std::memcpy(&v, &file[at], 4);
    return v;
  }
  std::uint16_t file_u16(std::size_t at) const {
    std::uint16_t v = 0;
    if (at + 2 <= file.size()) std::memcpy(&v, &file[at], 2);
    return v;
  }
  // Mapped memory, by address relative to the base; null outside the image.
  template <class T>
  T* at(std::uint32_t rva) const {
    // Compares the room left, not a sum that could wrap: with size 0x1000 and rva 0xFFE, 2 bytes
    // remain, so a 4-byte T gives null.
    return rva <= size && size - rva >= sizeof(T) ? reinterpret_cast<T*>(base + rva) : nullptr;
  }
  const char* text_at(std::uint32_t rva) const {
    const char* s = at<char>(rva);
    // The terminator must lie inside the image too, so comparing or printing the text cannot run
    // past its end.
    return s != nullptr && std::memchr(s, 0, size - rva) != nullptr ? s : nullptr;
  }

  bool map(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), {});
    const std::uint32_t pe = file_u32(0x3C);
    if (file_u16(0) != 0x5A4D || file_u32(pe) != 0x4550) return fail("not a PE file");
    if (file_u16(pe + 4) != 0x14C) return fail("not a 32-bit x86 image");
    const std::uint16_t sections = file_u16(pe + 6);
    // The optional header follows the 4-byte signature and the 20-byte file header.
    const std::size_t opt = pe + 24;
    const std::uint32_t image_base = file_u32(opt + 28);
    size = file_u32(opt + 56);
    const std::uint32_t headers = file_u32(opt + 60);
    // The headers are copied from the file into the image, so they must fit in both.
    if (size == 0 || size > (64u << 20) || headers > file.size() || headers > size) {
      return fail("implausible image size");
    }
    // Anonymous pages start as zeros, which gives a section its zero-filled tail where the file
    // holds no bytes for it. They are writable for the patches below and executable for the
    // callbacks.
    void* m =
        mmap(nullptr, size, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return fail("cannot map the image");
    base = static_cast<std::uint8_t*>(m);
    std::memcpy(base, file.data(), headers);
    const std::size_t table = opt + file_u16(pe + 20);
    for (std::uint16_t i = 0; i < sections; ++i) {
      const std::size_t s = table + 40u * i;
      const std::uint32_t va = file_u32(s + 12);
      const std::uint32_t raw_size = file_u32(s + 16);
      const std::uint32_t raw_at = file_u32(s + 20);
      // With size 0x5000, a section at 0x4000 has room for 0x1000 bytes, so a raw_size of 0x2000
      // is refused before the copy.
      if (va > size || raw_size > size - va || raw_at > file.size() ||
          raw_size > file.size() - raw_at) {
        return fail("a section lies outside the image or the file");
      }
      std::memcpy(base + va, file.data() + raw_at, raw_size);
    }
    auto directory = [&](int index) { return file_u32(opt + 96 + 8 * index); };
    auto directory_size = [&](int index) { return file_u32(opt + 100 + 8 * index); };
    // The delta wraps modulo 2^32, so a base below the preferred one works: from 0x10000000 to
    // 0x0F000000 it is 0xFF000000, and 0x10001234 becomes 0x0F001234.
    return relocate(
               directory(5), directory_size(5),
               static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(base)) - image_base) &&
           bind(directory(1)) && find_exports(directory(0));
  }

  bool relocate(std::uint32_t rva, std::uint32_t bytes, std::uint32_t delta) {
    for (std::uint32_t done = 0; done + 8 <= bytes;) {
      const std::uint32_t* block = at<std::uint32_t>(rva + done);
      // A block's size counts its own 8-byte header. Refusing less than 8 also keeps the loop
      // moving, since a size of 0 would never advance done.
      if (block == nullptr || block[1] < 8 || block[1] > bytes - done) {
        return fail("broken base relocations");
      }
      const auto* entries = reinterpret_cast<const std::uint16_t*>(block + 2);
      for (std::uint32_t i = 0; i < (block[1] - 8) / 2; ++i) {
        const int type = entries[i] >> 12;
        if (type == 0) continue;  // padding
        if (type != 3) return fail("a relocation other than HIGHLOW");
        // The low 12 bits are an offset into the block's page: entry 0x3014 in the block for
        // 0x2000 patches the word at 0x2014.
        std::uint32_t* word = at<std::uint32_t>(block[0] + (entries[i] & 0xFFF));
        if (word == nullptr) return fail("a relocation outside the image");
        *word += delta;
      }
      done += block[1];
    }
    return true;
  }

  // Walks the 20-byte import descriptors until one has no DLL name. One unknown import fails the
  // whole load, so no slot is left for the gauge to call unbound.
  bool bind(std::uint32_t rva) {
    for (;; rva += 20) {
      const std::uint32_t* d = at<std::uint32_t>(rva);
      if (d == nullptr) return fail("broken import directory");
      if (d[3] == 0) return true;
      const char* dll = text_at(d[3]);
      if (dll == nullptr || strcasecmp(dll, "KERNEL32.dll") != 0) {
        return fail(std::string("imports from ") + (dll ? dll : "?") + ", not only KERNEL32");
      }
      for (std::uint32_t t = 0;; t += 4) {
        // Without a separate lookup table the names are read from the address table itself, so
        // each name must be read before its slot is overwritten.
        const std::uint32_t* name_thunk = at<std::uint32_t>((d[0] != 0 ? d[0] : d[4]) + t);
        std::uint32_t* slot = at<std::uint32_t>(d[4] + t);
        if (name_thunk == nullptr || slot == nullptr) return fail("broken import thunks");
        if (*name_thunk == 0) break;
        // The top bit marks an import by ordinal, which has no name to match. Otherwise 2 skips
        // the hint stored before the name.
        const char* name = (*name_thunk & 0x80000000u) ? nullptr : text_at(*name_thunk + 2);
        void* stub = nullptr;
        for (const Stub& s : KERNEL32_STUBS) {
          if (name != nullptr && std::strcmp(name, s.name) == 0) stub = s.function;
        }
        if (stub == nullptr) {
          return fail(std::string("imports KERNEL32 ") + (name ? name : "by ordinal") +
                      ", which has no stub here");
        }
        *slot = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(stub));
      }
    }
  }

  bool find_exports(std::uint32_t rva) {
    const std::uint32_t* d = at<std::uint32_t>(rva);
    // The directory is 40 bytes long, so its last field being inside the image covers the fields
    // read below.
    if (d == nullptr || at<std::uint32_t>(rva + 36) == nullptr) return fail("no export directory");
    const std::uint32_t names = d[6];
    for (std::uint32_t i = 0; i < names && i < 16; ++i) {
      const std::uint32_t* name_rva = at<std::uint32_t>(d[8] + 4 * i);
      const std::uint16_t* ordinal = at<std::uint16_t>(d[9] + 2 * i);
      if (name_rva == nullptr || ordinal == nullptr) return fail("broken export names");
      // The name's index does not select the function; the ordinal stored at that index does. If
      // the second name has ordinal 0, its address is the first in the function table.
      const std::uint32_t* function = at<std::uint32_t>(d[7] + 4u * *ordinal);
      const char* name = text_at(*name_rva);
      if (function == nullptr || name == nullptr) return fail("broken export table");
      if (std::strcmp(name, "Linkage") == 0) linkage = at<GAUGESLINKAGE>(*function);
      if (std::strcmp(name, "ImportTable") == 0) imports = at<IMPORT_TABLE>(*function);
    }
    return linkage != nullptr && imports != nullptr ? true : fail("no Linkage or ImportTable");
  }
};

}  // namespace

bool open_module(int& argc, char**& argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s MODULE.gau ARGS...\n", argv[0]);
    return false;
  }
  static Mapping mapping;
  if (!mapping.map(argv[1])) {
    std::fprintf(stderr, "%s: %s\n", argv[1], mapping.error.c_str());
    return false;
  }
  // Removes the module's path while keeping the program name: "prog M.gau updates 5" becomes "prog
  // updates 5", the form main() parses for a linked gauge too.
  argv[1] = argv[0];
  --argc;
  ++argv;
  return true;
}

// Call only after open_module() has returned true; before that the pointer may be null.
GAUGESLINKAGE& module_linkage() {
  return *linkage;
}

IMPORT_TABLE& module_imports() {
  return *imports;
}

}  // namespace bench
