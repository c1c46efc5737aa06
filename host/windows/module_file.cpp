/*
 * Loads a gauge DLL with the Windows loader and gives the host its exported tables, its bitmaps
 * and its writable memory. open_module calls load, which throws HostError instead of returning
 * null, then hands the handle to a shared_ptr that frees the library. The stored callbacks capture
 * the bare handle, so they must be called only while a copy of that pointer lives. A bitmap that
 * cannot be read comes back as text in the result, not as an exception.
 */
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "host/basics/error.h"
#include "host/edge/edge.h"
#include "host/module/module_image.h"
#include "host/windows/text_and_paths.h"

namespace host::windows {
namespace {

std::string system_message(DWORD code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system stores a pointer to its own buffer in `text`, hence the cast
  // and the LocalFree below. IGNORE_INSERTS leaves marks such as %1 as they are, since no
  // arguments are passed for them.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = n > 0 && text != nullptr ? narrow(std::wstring(text, n)) : "";
  if (text != nullptr) LocalFree(text);
  // System messages usually end in a full stop and a line break, which would split the parentheses
  // that load puts around them.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == '.' || message.back() == ' ')) {
    message.pop_back();
  }
  return "error " + std::to_string(code) + (message.empty() ? "" : ": " + message);
}

HMODULE load(const std::string& path) {
  // The loader is given only what our own reader finds sound: it is not safe on every file.
  require_loadable(path);
  const std::wstring wide = widen(path);
  // The altered search path needs the full path: then the module's own folder is searched for
  // the DLLs it imports, not the host's.
  const std::wstring full = full_path(wide);
  HMODULE module = LoadLibraryExW(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) {
    // Read before any other call, which could overwrite it.
    const DWORD error = GetLastError();
    if (error == ERROR_BAD_EXE_FORMAT) {
      throw HostError(path + ": is not a 32-bit x86 Windows module (" + system_message(error) +
                      "); build the gauge as a 32-bit DLL");
    }
    if (error == ERROR_MOD_NOT_FOUND) {
      throw HostError(path + ": cannot be loaded: a DLL it imports was not found (" +
                      system_message(error) + ")");
    }
    throw HostError(path + ": cannot be loaded (" + system_message(error) + ")");
  }
  return module;
}

BitmapBytes bitmap(HMODULE module, std::uint32_t id) {
  // MAKEINTRESOURCEW keeps only the low 16 bits: without this test, id 65537 would fetch bitmap 1.
  if (id == 0 || id > 0xFFFF)
    return {std::nullopt, "no resource can have id " + std::to_string(id)};
  const WORD language = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
  // Type 2 is RT_BITMAP. This call takes the type before the name, FindResourceW below the name
  // before the type.
  HRSRC found = FindResourceExW(module, MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(id), language);
  if (found == nullptr) {
    const bool elsewhere =
        FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2)) != nullptr;
    return bitmap_not_found(elsewhere);
  }
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  const DWORD size = SizeofResource(module, found);
  if (data == nullptr) return {std::nullopt, "the resource cannot be loaded"};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // Copied, so the bytes stay valid after the module is unloaded.
  return {std::vector<std::uint8_t>(bytes, bytes + size), {}};
}

// Resources named by a string have no number and are skipped; TRUE keeps the enumeration going.
BOOL CALLBACK collect(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR context) {
  if (IS_INTRESOURCE(name)) {
    reinterpret_cast<std::vector<std::uint32_t>*>(context)->push_back(
        static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(name)));
  }
  return TRUE;
}

// The module's sections that it may write: its static data, as the loader mapped it.
std::vector<MemorySpan> writable_sections(HMODULE module) {
  std::vector<MemorySpan> spans;
  const auto* base = reinterpret_cast<const std::uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  // The section table starts where the optional header ends, and the file header gives that
  // header's size.
  const auto* section = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
      reinterpret_cast<const std::uint8_t*>(&nt->OptionalHeader) +
      nt->FileHeader.SizeOfOptionalHeader);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    if ((section->Characteristics & IMAGE_SCN_MEM_WRITE) == 0) continue;
    // The linker marks resources writable too; they are the module's art, not its state.
    if (std::memcmp(section->Name, ".rsrc", 6) == 0) continue;
    // VirtualSize also covers zero-initialised data that takes no room in the file. The span
    // points into the mapped module and is not a copy.
    spans.push_back({base + section->VirtualAddress, section->Misc.VirtualSize});
  }
  return spans;
}

}  // namespace
}  // namespace host::windows

namespace host::edge {

using namespace windows;

ModuleFile open_module(const std::string& path) {
  HMODULE module = load(path);
  ModuleFile file;
  // Owned before the exports are checked, so the throw below also unloads the module. A missing
  // ImportTable is let through as null.
  file.library =
      std::shared_ptr<void>(module, [](void* m) { FreeLibrary(static_cast<HMODULE>(m)); });
  file.linkage = reinterpret_cast<GAUGESLINKAGE*>(GetProcAddress(module, "Linkage"));
  file.imports = reinterpret_cast<IMPORT_TABLE*>(GetProcAddress(module, "ImportTable"));
  if (file.linkage == nullptr) {
    throw HostError(path + ": exports no Linkage record; it is a DLL but not a gauge module");
  }
  file.bitmap = [module](std::uint32_t id) { return bitmap(module, id); };
  file.bitmap_ids = [module] {
    std::vector<std::uint32_t> ids;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(2), collect, reinterpret_cast<LONG_PTR>(&ids));
    return ids;
  };
  file.writable_memory = [module] { return writable_sections(module); };
  return file;
}

}  // namespace host::edge
