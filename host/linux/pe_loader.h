// Our own loader of 32-bit PE DLLs in a Linux process: each file mapped once, reference counted,
// from nothing but what the load gate read of it: its sections laid out by their virtual sizes
// and protected as they ask, its base relocations applied, its imports bound to the KERNEL32
// functions of kernel32.h and nothing else, its entry point called on the first load and the
// last release, as the Windows loader does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/module/module.h"
#include "host/pe/pe_image.h"

namespace host::linux_x86 {

// Windows error codes that LoadLibraryExW and friends leave for GetLastError.
inline constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr std::uint32_t ERROR_MOD_NOT_FOUND = 126;
inline constexpr std::uint32_t ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr std::uint32_t ERROR_PROC_NOT_FOUND = 127;
inline constexpr std::uint32_t ERROR_BAD_EXE_FORMAT = 193;
inline constexpr std::uint32_t ERROR_DLL_INIT_FAILED = 1114;

struct Library {
  std::uint8_t* base = nullptr;  // also its handle, as on Windows
  std::uint32_t size = 0;
  std::string path;  // absolute and resolved
  pe::Image image;
  std::uint32_t references = 0;
  std::uint32_t entry_rva = 0;  // 0: no entry point
};

// What a failed load leaves: the code for GetLastError and a line for a person.
struct LoadFailure {
  std::uint32_t code = 0;
  std::string why;
  bool refused_by_gate = false;  // `why` is the load gate's, as every host says it
};

// Maps the file at `path`, or takes one more reference to it when that file is mapped already,
// by whatever path: it is known by its path with every folder link, dot and repeated slash
// resolved. Null, with `failure` filled, when it cannot.
Library* load_file(const std::string& path, LoadFailure* failure);
// One reference fewer; the last calls its entry point with DLL_PROCESS_DETACH and unmaps it.
// False when `handle` is no library of ours.
bool release(void* handle);
// The library whose handle this is, or null.
Library* library_of(void* handle);
// The first loaded library whose file name (without folder) is `name`, case ignored.
Library* loaded_named(const std::string& name);

// As load_file, on the bytes of a file read already from `path` (resolved).
Library* load_image(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    LoadFailure* failure);

// What the loader asks of the system: memory for an image, its protection, and the call of its
// entry point. The real ones by default; a test or a fuzz target may put stand-ins in their place
// that never run module code.
struct LoaderSystem {
  // `size` bytes of zeroed, writable memory, at `wanted` when that is free; null when there is
  // none.
  std::uint8_t* (*map)(std::uint32_t wanted, std::uint32_t size);
  // PROT_* of sys/mman.h for whole pages; false when it cannot be done.
  bool (*protect)(std::uint8_t* at, std::size_t size, int protection);
  void (*unmap)(std::uint8_t* at, std::uint32_t size);
  // DllMain(base, reason, null) at `entry`.
  int (*call_entry)(std::uint8_t* base, std::uint8_t* entry, std::uint32_t reason);
};
// Null puts the real one back.
void use_system(const LoaderSystem* system);

// The writable sections of a library other than its resources: its static data.
std::vector<MemorySpan> writable_sections(const Library& library);

}  // namespace host::linux_x86
