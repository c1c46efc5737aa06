// A shipped module run as shipped, in a 32-bit Linux process: loaded by the host's own loader
// (its sections mapped and protected, its base relocations applied, its KERNEL32 imports bound to
// ours), its exports found by name. Nothing of it runs but its DllMain and the callbacks the
// benchmark calls.
//   gauge_update_shipped MODULE.gau ARGS...
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/module_records.h"
#include "host/basics/error.h"
#include "host/linux/kernel32.h"
#include "host/linux/pe_loader.h"
#include "host/module/module_image.h"

namespace bench {
namespace {

host::ModuleFile module;

}  // namespace

bool open_module(int& argc, char**& argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s MODULE.gau ARGS...\n", argv[0]);
    return false;
  }
  host::linux_x86::LoadFailure failure;
  const std::string path = host::linux_x86::absolute_path(argv[1]);
  host::linux_x86::Library* l = host::linux_x86::load_file(path, &failure);
  if (l == nullptr) {
    std::fprintf(stderr, "%s: %s\n", argv[1], failure.why.c_str());
    return false;
  }
  try {
    // Loaded for the whole run: nothing releases it.
    module = host::module_file_of(l->image, l->base, l->size, nullptr, argv[1]);
  } catch (const host::HostError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
  if (module.imports == nullptr) {
    std::fprintf(stderr, "%s: exports no ImportTable\n", argv[1]);
    return false;
  }
  argv[1] = argv[0];
  --argc;
  ++argv;
  return true;
}

GAUGESLINKAGE& module_linkage() {
  return *module.linkage;
}

IMPORT_TABLE& module_imports() {
  return *module.imports;
}

}  // namespace bench
