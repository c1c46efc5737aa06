#include "host/linux/pe_loader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <list>

#include "host/core/load_gate.h"
#include "host/core/module_thunk.h"
#include "host/core/pe_mapping.h"
#include "host/linux/kernel32.h"

namespace host::linux_x86 {
namespace {

constexpr std::uint32_t DLL_PROCESS_DETACH = 0;
constexpr std::uint32_t DLL_PROCESS_ATTACH = 1;
constexpr std::uint32_t SCN_EXECUTE = 0x20000000;
constexpr std::uint32_t SCN_READ = 0x40000000;
constexpr std::uint32_t SCN_WRITE = 0x80000000;

// Mapped libraries; a list, so that a Library stays where it is while others come and go.
std::list<Library>& libraries() {
  static std::list<Library> all;
  return all;
}

// Reads the mapped image, bounded by its size: a hostile directory points anywhere.
struct View {
  std::uint8_t* base;
  std::uint32_t size;
  template <class T>
  T* at(std::uint32_t rva) const {
    return rva <= size && size - rva >= sizeof(T) ? reinterpret_cast<T*>(base + rva) : nullptr;
  }
  const char* text(std::uint32_t rva) const {
    const char* s = at<char>(rva);
    return s != nullptr && std::memchr(s, 0, size - rva) != nullptr ? s : nullptr;
  }
  std::uint32_t u32(std::uint32_t rva) const {
    const std::uint32_t* p = at<std::uint32_t>(rva);
    return p != nullptr ? *p : 0;
  }
};

// The optional header's fields the reader does not keep.
struct Layout {
  std::uint32_t entry = 0;
  std::uint32_t section_alignment = 0;
  std::uint32_t import_rva = 0;
  std::uint32_t delay_import_rva = 0;
};

Layout layout_of(const View& v) {
  const std::uint32_t pe = v.u32(0x3C);
  const std::uint32_t opt = pe + 24;
  Layout l;
  l.entry = v.u32(opt + 16);
  l.section_alignment = v.u32(opt + 32);
  const std::uint32_t directories = v.u32(opt + 92);
  if (directories > 1) l.import_rva = v.u32(opt + 96 + 8);
  if (directories > 13) l.delay_import_rva = v.u32(opt + 96 + 8 * 13);
  return l;
}

// Binds every import to our KERNEL32; the first that cannot be bound is why the load fails.
bool bind_imports(const View& v, std::uint32_t rva, LoadFailure* failure) {
  if (rva == 0) return true;
  for (int descriptor = 0; descriptor < 256; ++descriptor, rva += 20) {
    const std::uint32_t* d = v.at<std::uint32_t>(rva);
    if (d == nullptr) break;
    if (d[3] == 0) return true;
    const char* dll = v.text(d[3]);
    if (dll == nullptr) break;
    if (strcasecmp(dll, "KERNEL32.dll") != 0 && strcasecmp(dll, "KERNEL32") != 0) {
      *failure = {ERROR_MOD_NOT_FOUND, std::string("imports ") + dll +
                                           ", which this loader does not provide (it provides "
                                           "only KERNEL32)"};
      return false;
    }
    const std::uint32_t names = d[0] != 0 ? d[0] : d[4];
    for (std::uint32_t t = 0; t < 4096 * 4; t += 4) {
      const std::uint32_t* name_thunk = v.at<std::uint32_t>(names + t);
      std::uint32_t* slot = v.at<std::uint32_t>(d[4] + t);
      if (name_thunk == nullptr || slot == nullptr) {
        *failure = {ERROR_BAD_EXE_FORMAT, "its import thunks lie outside the image"};
        return false;
      }
      if (*name_thunk == 0) break;
      if ((*name_thunk & 0x80000000u) != 0) {
        *failure = {ERROR_PROC_NOT_FOUND, "imports KERNEL32 by ordinal " +
                                              std::to_string(*name_thunk & 0xFFFF) +
                                              ", which this loader does not provide"};
        return false;
      }
      const char* name = v.text(*name_thunk + 2);
      void* function = name != nullptr ? kernel32_function(name) : nullptr;
      if (function == nullptr) {
        *failure = {ERROR_PROC_NOT_FOUND, std::string("imports KERNEL32 ") +
                                              (name != nullptr ? name : "?") +
                                              ", which this loader does not provide (it provides " +
                                              kernel32_function_names() + ")"};
        return false;
      }
      *slot = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(function));
    }
  }
  *failure = {ERROR_BAD_EXE_FORMAT, "its import directory lies outside the image or has no end"};
  return false;
}

int protection_of(std::uint32_t characteristics) {
  int p = 0;
  if ((characteristics & SCN_READ) != 0) p |= PROT_READ;
  if ((characteristics & SCN_WRITE) != 0) p |= PROT_READ | PROT_WRITE;
  if ((characteristics & SCN_EXECUTE) != 0) p |= PROT_READ | PROT_EXEC;
  return p;
}

// Headers read-only, each section as it asks; where sections do not start on pages, all of it
// stays readable, writable and executable, as an old loader would leave it.
void protect(const Library& l, const Layout& layout) {
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0 || layout.section_alignment % static_cast<std::uint32_t>(page) != 0) return;
  mprotect(l.base, static_cast<std::size_t>(page), PROT_READ);
  for (const pe::Section& s : l.image.sections) {
    const std::uint32_t bytes = std::max(s.virtual_size, s.raw_size);
    if (bytes == 0 || s.virtual_address % page != 0 || s.virtual_address >= l.size) continue;
    const std::uint32_t span = std::min<std::uint32_t>(
        (bytes + static_cast<std::uint32_t>(page) - 1) / page * page, l.size - s.virtual_address);
    mprotect(l.base + s.virtual_address, span, protection_of(s.characteristics));
  }
}

bool same_path(const Library& l, const std::string& path) {
  return l.path == path;
}

std::string file_name(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The library's DllMain, through the thunk. A breach of the calling convention is told in
// `breach`, never thrown: module code may have asked for this load or release, and no exception
// may cross its frames. At detach it is kept for the host to report once the release is over.
int call_dll_main(const Library& l, std::uint32_t reason, std::string* breach) {
  const std::string name = "DllMain of " + file_name(l.path) +
                           (reason == DLL_PROCESS_ATTACH ? " at attach" : " at detach");
  try {
    return call_entry_point(l.base + l.entry_rva, l.base, reason, nullptr);
  } catch (const ConventionBreach& b) {
    if (reason == DLL_PROCESS_ATTACH) {
      note_breach(b, name);
      *breach = name + " broke the calling convention (" + b.what() + ")";
    } else {
      defer_breach(b, name);
    }
    return 0;
  }
}

Library* load_file(const std::string& path, LoadFailure* failure) {
  for (Library& l : libraries()) {
    if (same_path(l, path)) {
      ++l.references;
      return &l;
    }
  }
  pe::FileBytes bytes = pe::read_bytes(path);
  if (!bytes.bytes) {
    *failure = {ERROR_MOD_NOT_FOUND, bytes.error};
    return nullptr;
  }
  pe::ReadResult read = pe::parse(*bytes.bytes);
  if (const std::optional<std::string> why = load_refusal(read)) {
    *failure = {ERROR_BAD_EXE_FORMAT, *why};
    return nullptr;
  }
  const pe::Image& image = *read.image;
  if (image.tls_directory != 0) {
    *failure = {ERROR_BAD_EXE_FORMAT,
                "has a TLS directory, whose callbacks this loader does not run"};
    return nullptr;
  }
  // Laid out first, bounded as the reader bounds it, before any memory is asked for its size.
  pe::MappedImage mapped = pe::map_image(*bytes.bytes, image);
  if (!mapped.ok()) {
    *failure = {ERROR_BAD_EXE_FORMAT, mapped.error};
    return nullptr;
  }
  // Where it was linked, when that is free; anywhere else, relocated.
  void* at = mmap(reinterpret_cast<void*>(static_cast<std::uintptr_t>(image.image_base)),
                  std::max<std::uint32_t>(image.size_of_image, 1), PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) {
    *failure = {ERROR_BAD_EXE_FORMAT, "no memory for its image"};
    return nullptr;
  }
  Library l;
  l.base = static_cast<std::uint8_t*>(at);
  l.size = image.size_of_image;
  l.path = path;
  l.image = image;
  const auto fail = [&](LoadFailure f) {
    munmap(l.base, std::max<std::uint32_t>(l.size, 1));
    *failure = std::move(f);
    return nullptr;
  };
  const std::string relocated =
      pe::relocate(mapped, image, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(at)));
  if (!relocated.empty()) return fail({ERROR_BAD_EXE_FORMAT, relocated});
  std::memcpy(l.base, mapped.memory.data(), mapped.memory.size());
  const View view{l.base, l.size};
  const Layout layout = layout_of(view);
  if (layout.delay_import_rva != 0) {
    return fail({ERROR_MOD_NOT_FOUND, "has delay-loaded imports, which this loader does not bind"});
  }
  LoadFailure bind_failure;
  if (!bind_imports(view, layout.import_rva, &bind_failure)) return fail(bind_failure);
  l.entry_rva = layout.entry;
  if (l.entry_rva >= l.size) return fail({ERROR_BAD_EXE_FORMAT, "its entry point lies outside it"});
  protect(l, layout);
  l.references = 1;
  libraries().push_back(std::move(l));
  Library& loaded = libraries().back();
  if (loaded.entry_rva != 0) {
    std::string breach;
    if (call_dll_main(loaded, DLL_PROCESS_ATTACH, &breach) == 0) {
      // As Windows does: a refused attach is told its detach, and the library goes.
      if (breach.empty()) call_dll_main(loaded, DLL_PROCESS_DETACH, &breach);
      munmap(loaded.base, loaded.size);
      libraries().pop_back();
      *failure = {ERROR_DLL_INIT_FAILED,
                  breach.empty() ? "its DllMain refused to attach (returned FALSE)" : breach};
      return nullptr;
    }
  }
  return &loaded;
}

Library* library_of(void* handle) {
  for (Library& l : libraries()) {
    if (l.base == handle) return &l;
  }
  return nullptr;
}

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
  if (--it->references > 0) return true;
  if (it->entry_rva != 0) {
    std::string kept;
    call_dll_main(*it, DLL_PROCESS_DETACH, &kept);
  }
  munmap(it->base, it->size);
  all.erase(it);
  return true;
}

std::vector<MemorySpan> writable_sections(const Library& library) {
  std::vector<MemorySpan> spans;
  for (const pe::Section& s : library.image.sections) {
    if ((s.characteristics & SCN_WRITE) == 0) continue;
    // The linker marks resources writable too; they are the module's art, not its state.
    if (s.name == ".rsrc") continue;
    if (s.virtual_address >= library.size) continue;
    spans.push_back({library.base + s.virtual_address,
                     std::min<std::size_t>(s.virtual_size, library.size - s.virtual_address)});
  }
  return spans;
}

}  // namespace host::linux_x86
