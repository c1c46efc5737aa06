// A shipped module run as shipped, in a 32-bit Linux process: loaded by the host's own loader
// (its sections mapped and protected, its base relocations applied, its KERNEL32 imports bound to
// ours), its exports found by name. Nothing of it runs but its DllMain and the callbacks the
// benchmark calls.
//   gauge_update_shipped MODULE.gau ARGS...
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/module_records.h"
#include "host/core/module_image.h"
#include "host/linux/kernel32.h"
#include "host/linux/pe_loader.h"

namespace bench {
namespace {

GAUGESLINKAGE* linkage = nullptr;
IMPORT_TABLE* imports = nullptr;

}  // namespace

bool open_module(int& argc, char**& argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s MODULE.gau ARGS...\n", argv[0]);
    return false;
  }
  host::linux_x86::LoadFailure failure;
  const host::linux_x86::Library* l =
      host::linux_x86::load_file(host::linux_x86::absolute_path(argv[1]), &failure);
  if (l != nullptr) {
    linkage = static_cast<GAUGESLINKAGE*>(
        host::exported_record(l->image, l->base, l->size, "Linkage", sizeof(GAUGESLINKAGE)));
    imports = static_cast<IMPORT_TABLE*>(
        host::exported_record(l->image, l->base, l->size, "ImportTable", sizeof(IMPORT_TABLE)));
  }
  if (linkage == nullptr || imports == nullptr) {
    std::fprintf(stderr, "%s: %s\n", argv[1],
                 l == nullptr ? failure.why.c_str() : "exports no Linkage or ImportTable");
    return false;
  }
  argv[1] = argv[0];
  --argc;
  ++argv;
  return true;
}

GAUGESLINKAGE& module_linkage() {
  return *linkage;
}

IMPORT_TABLE& module_imports() {
  return *imports;
}

}  // namespace bench
