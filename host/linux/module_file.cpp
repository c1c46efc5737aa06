/*
 * Loads a module through the in-process PE loader, turning failure into a HostError and success
 * into a ModuleFile whose shared handle gives its loader reference back.
 */
#include <memory>

#include "host/basics/error.h"
#include "host/edge/edge.h"
#include "host/linux/kernel32.h"
#include "host/linux/pe_loader.h"
#include "host/module/module_image.h"

namespace host::edge {

using namespace linux_x86;

ModuleFile open_module(const std::string& path) {
  require_module_file(path);
  LoadFailure failure;
  Library* library = load_file(absolute_path(path), &failure);
  if (library == nullptr) {
    // The gate's refusal in the words of every host.
    if (failure.refused_by_gate) throw HostError(path + ": " + failure.why);
    if (failure.code == ERROR_BAD_EXE_FORMAT || failure.code == ERROR_MOD_NOT_FOUND ||
        failure.code == ERROR_PROC_NOT_FOUND) {
      throw HostError(path + ": " + failure.why + "; the module is not loaded");
    }
    // Only ERROR_DLL_INIT_FAILED gets here: DllMain refused to attach, broke the calling
    // convention or released its own library.
    throw HostError(path + ": cannot be loaded (" + failure.why + ")");
  }
  void* handle = library->base;
  ModuleFile file =
      module_file_of(library->image, library->base, library->size,
                     std::shared_ptr<void>(handle, [](void* h) { release(h); }), path);
  // Looked up by handle at each call, since a kept Library pointer would dangle after the last
  // release; an unloaded module yields no spans.
  file.writable_memory = [handle] {
    const Library* l = library_of(handle);
    return l != nullptr ? writable_sections(*l) : std::vector<MemorySpan>{};
  };
  return file;
}

}  // namespace host::edge
