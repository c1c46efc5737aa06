#include "host/linux/pe_loader.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <optional>
#include <utility>

#include "host/linux/kernel32.h"
#include "host/module/module_thunk.h"
#include "host/pe/load_gate.h"
#include "host/pe/pe_mapping.h"

namespace host::linux_x86 {
namespace {

constexpr std::uint32_t DLL_PROCESS_DETACH = 0;
constexpr std::uint32_t DLL_PROCESS_ATTACH = 1;

// Why the last attach through the thunk was refused, when its DllMain broke the calling
// convention.
std::optional<std::string>& attach_breach() {
  static std::optional<std::string> breach;
  return breach;
}

// A library's DllMain, through the thunk. A breach of the calling convention is never thrown:
// module code may have asked for this load or release, and no exception may cross its frames. At
// attach it refuses the attach, and attach_breach() says why; at detach it is kept for the host to
// report once the release is over.
int call_dll_main(std::uint8_t* base, std::uint8_t* entry, std::uint32_t reason) {
  const char* name = reason == DLL_PROCESS_ATTACH ? "DllMain at attach" : "DllMain at detach";
  try {
    return call_entry_point(entry, base, reason, nullptr);
  } catch (const ConventionBreach& b) {
    if (reason == DLL_PROCESS_ATTACH) {
      note_breach(b, name);
      attach_breach() = std::string(name) + " broke the calling convention (" + b.what() + ")";
    } else {
      defer_breach(b, name);
    }
    return 0;
  }
}

const LoaderSystem REAL_SYSTEM = {
    [](std::uint32_t wanted, std::uint32_t size) -> std::uint8_t* {
      void* at = mmap(reinterpret_cast<void*>(static_cast<std::uintptr_t>(wanted)), size,
                      PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      return at == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(at);
    },
    [](std::uint8_t* at, std::size_t size, int protection) {
      return mprotect(at, size, protection) == 0;
    },
    [](std::uint8_t* at, std::uint32_t size) { munmap(at, size); },
    call_dll_main,
};
const LoaderSystem* current_system = &REAL_SYSTEM;
const LoaderSystem& system() {
  return *current_system;
}

// Mapped libraries; a list, so that a Library stays where it is while others come and go.
std::list<Library>& libraries() {
  static std::list<Library> all;
  return all;
}

// Binds every import to our KERNEL32, as the reader found them: the first that cannot be bound is
// why the load fails.
bool bind_imports(const Library& l, LoadFailure* failure) {
  for (const pe::ImportedDll& dll : l.image.imports) {
    if (strcasecmp(dll.name.c_str(), "KERNEL32.dll") != 0 &&
        strcasecmp(dll.name.c_str(), "KERNEL32") != 0) {
      *failure = {ERROR_MOD_NOT_FOUND, "imports " + dll.name +
                                           ", which this loader does not provide (it provides "
                                           "only KERNEL32)"};
      return false;
    }
    std::uint32_t slot = dll.address_table;
    for (const pe::ImportedFunction& f : dll.functions) {
      void* function = f.name.empty() ? nullptr : kernel32_function(f.name.c_str());
      if (function == nullptr) {
        *failure = {ERROR_PROC_NOT_FOUND,
                    f.name.empty() ? "imports KERNEL32 by ordinal " + std::to_string(f.ordinal) +
                                         ", which this loader does not provide"
                                   : "imports KERNEL32 " + f.name +
                                         ", which this loader does not provide (it provides " +
                                         kernel32_function_names() + ")"};
        return false;
      }
      const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(function));
      std::memcpy(l.base + slot, &address, 4);
      slot += 4;
    }
  }
  return true;
}

int protection_of(const pe::Section& s) {
  int p = 0;
  if (s.readable()) p |= PROT_READ;
  if (s.writable()) p |= PROT_READ | PROT_WRITE;
  if (s.executable()) p |= PROT_READ | PROT_EXEC;
  return p;
}

// Each section as its flags ask, by its virtual size: the reader let through none that is both
// writable and executable, and sections start on pages. The headers are read-only; what lies
// between sections may not be touched.
bool protect(const Library& l) {
  const auto pages = [](std::uint64_t bytes) {
    return static_cast<std::size_t>((bytes + pe::PROTECTION_PAGE_BYTES - 1) /
                                    pe::PROTECTION_PAGE_BYTES * pe::PROTECTION_PAGE_BYTES);
  };
  if (!system().protect(l.base, pages(l.size), PROT_NONE) ||
      !system().protect(l.base, std::min(pages(l.image.size_of_headers), pages(l.size)),
                        PROT_READ)) {
    return false;
  }
  for (const pe::Section& s : l.image.sections) {
    if (s.mapped_size() == 0) continue;
    if (!system().protect(l.base + s.virtual_address, pages(s.mapped_size()), protection_of(s))) {
      return false;
    }
  }
  return true;
}

// The last reference gone: its detach, then the library unmapped and forgotten.
void release_last(std::list<Library>::iterator it) {
  if (it->entry_rva != 0) {
    system().call_entry(it->base, it->base + it->entry_rva, DLL_PROCESS_DETACH);
  }
  system().unmap(it->base, it->size);
  libraries().erase(it);
}

// One more reference to the library of this resolved path, when it is mapped.
Library* already_loaded(const std::string& path) {
  for (Library& l : libraries()) {
    if (l.path == path) {
      ++l.references;
      return &l;
    }
  }
  return nullptr;
}

std::string file_name(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Library* load_file(const std::string& given, LoadFailure* failure) {
  char resolved[PATH_MAX];
  if (realpath(given.c_str(), resolved) == nullptr) {
    *failure = {ERROR_MOD_NOT_FOUND, "cannot open " + given};
    return nullptr;
  }
  const std::string path = resolved;
  if (Library* l = already_loaded(path)) return l;
  const pe::FileBytes bytes = pe::read_bytes(path);
  if (!bytes.bytes) {
    *failure = {ERROR_MOD_NOT_FOUND, bytes.error};
    return nullptr;
  }
  return load_image(path, *bytes.bytes, failure);
}

Library* load_image(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    LoadFailure* failure) {
  if (Library* l = already_loaded(path)) return l;
  const pe::ReadResult read = pe::parse(bytes);
  if (const std::optional<std::string> why = load_refusal(read)) {
    *failure = {ERROR_BAD_EXE_FORMAT, *why, true};
    return nullptr;
  }
  const pe::Image& image = *read.image;
  if (image.tls_directory != 0) {
    *failure = {ERROR_BAD_EXE_FORMAT,
                "has a TLS directory, whose callbacks this loader does not run"};
    return nullptr;
  }
  if (image.delay_imports) {
    *failure = {ERROR_MOD_NOT_FOUND, "has delay-loaded imports, which this loader does not bind"};
    return nullptr;
  }
  // Laid out first, bounded as the reader bounds it, before any memory is asked for its size.
  pe::MappedImage mapped = pe::map_image(bytes, image);
  if (!mapped.ok()) {
    *failure = {ERROR_BAD_EXE_FORMAT, mapped.error};
    return nullptr;
  }
  // Where it was linked, when that is free; anywhere else, relocated.
  std::uint8_t* at = system().map(image.image_base, image.size_of_image);
  if (at == nullptr) {
    *failure = {ERROR_BAD_EXE_FORMAT, "no memory for its image"};
    return nullptr;
  }
  Library l;
  l.base = at;
  l.size = image.size_of_image;
  l.path = path;
  l.image = image;
  l.entry_rva = image.entry_point;
  const auto fail = [&](LoadFailure f) {
    system().unmap(l.base, l.size);
    *failure = std::move(f);
    return nullptr;
  };
  const std::string relocated =
      pe::relocate(mapped, image, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(at)));
  if (!relocated.empty()) return fail({ERROR_BAD_EXE_FORMAT, relocated});
  std::memcpy(l.base, mapped.memory.data(), mapped.memory.size());
  LoadFailure bind_failure;
  if (!bind_imports(l, &bind_failure)) return fail(bind_failure);
  if (!protect(l)) return fail({ERROR_BAD_EXE_FORMAT, "its sections cannot be protected"});
  // Two references while it attaches, the loader's own among them, so that a DllMain that frees
  // itself does not unmap the code it returns to.
  l.references = 2;
  auto& all = libraries();
  const auto it = all.insert(all.end(), std::move(l));
  if (it->entry_rva != 0) {
    std::uint8_t* entry = it->base + it->entry_rva;
    const bool attached = system().call_entry(it->base, entry, DLL_PROCESS_ATTACH) != 0;
    if (attached && --it->references == 0) {
      release_last(it);
      *failure = {ERROR_DLL_INIT_FAILED, "its DllMain released it while it attached"};
      return nullptr;
    }
    if (!attached) {
      // As Windows does: a refused attach is told its detach, and the library goes; what its
      // DllMain loaded stays. One that broke the calling convention is called no more.
      const std::optional<std::string> breach = std::exchange(attach_breach(), std::nullopt);
      if (!breach) system().call_entry(it->base, entry, DLL_PROCESS_DETACH);
      system().unmap(it->base, it->size);
      all.erase(it);
      *failure = {ERROR_DLL_INIT_FAILED,
                  breach.value_or("its DllMain refused to attach (returned FALSE)")};
      return nullptr;
    }
  } else {
    --it->references;
  }
  return &*it;
}

void use_system(const LoaderSystem* replacement) {
  current_system = replacement != nullptr ? replacement : &REAL_SYSTEM;
}

// Only the exact base address matches, not an address inside the image. No reference is taken.
Library* library_of(void* handle) {
  for (Library& l : libraries()) {
    if (l.base == handle) return &l;
  }
  return nullptr;
}

// Goes through the list in load order, so the oldest library still loaded wins when two folders
// hold the same file name. The caller counts its own reference if it keeps the result.
Library* loaded_named(const std::string& name) {
  for (Library& l : libraries()) {
    if (strcasecmp(file_name(l.path).c_str(), name.c_str()) == 0) return &l;
  }
  return nullptr;
}

bool release(void* handle) {
  auto& all = libraries();
  const auto it =
      std::find_if(all.begin(), all.end(), [&](const Library& l) { return l.base == handle; });
  if (it == all.end()) return false;
  if (--it->references == 0) release_last(it);
  return true;
}

std::vector<MemorySpan> writable_sections(const Library& library) {
  std::vector<MemorySpan> spans;
  for (const pe::Section& s : library.image.sections) {
    if (!s.writable()) continue;
    // The linker marks resources writable too; they are the module's art, not its state.
    if (s.name == ".rsrc") continue;
    if (s.virtual_address >= library.size) continue;
    spans.push_back({library.base + s.virtual_address,
                     std::min<std::size_t>(s.virtual_size, library.size - s.virtual_address)});
  }
  return spans;
}

}  // namespace host::linux_x86
