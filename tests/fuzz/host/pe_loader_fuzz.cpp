// Our Linux loader on any bytes, with the system and the entry point stood in for so that no
// module code ever runs: the gate, the mapping, the relocation and the binding of a module, a
// second load of it, the lookups, and its release. The memory it is given is watched: every
// protection inside an image and never writable and executable at once, every entry call inside
// it, every image unmapped once and whole, whatever the load's outcome.
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "host/linux/kernel32.h"
#include "host/linux/pe_loader.h"

namespace {

using host::linux_x86::Library;

void broken(const char* rule) {
  std::fprintf(stderr, "loader broke a rule: %s\n", rule);
  std::abort();
}

// The counts and the refusal are set afresh for each input, but the map of images is not cleared:
// a run that ends without an abort has shown it to be empty.
struct Watched {
  std::map<std::uint8_t*, std::uint32_t> images;  // each mapped image and its size
  int attaches = 0, detaches = 0;
  bool refuse_attach = false;
};
Watched watched;

// Finds the image that holds size bytes from at. The bound is the size asked for, not whole pages:
// in an image of 0x1800 bytes, one byte at 0x17FF is held and one at 0x1800 is not. Testing the
// start first keeps the difference from going negative.
const std::pair<std::uint8_t* const, std::uint32_t>* image_holding(const std::uint8_t* at,
                                                                   std::size_t size) {
  for (const auto& image : watched.images) {
    if (at >= image.first && static_cast<std::size_t>(at - image.first) + size <= image.second) {
      return &image;
    }
  }
  return nullptr;
}

const host::linux_x86::LoaderSystem STAND_IN = {
    [](std::uint32_t, std::uint32_t size) -> std::uint8_t* {
      // Rounds up to whole pages, as aligned_alloc wants a multiple of the alignment: 5000 bytes
      // become 8192.
      const std::size_t pages = (std::size_t{size} + 4095) / 4096 * 4096;
      auto* at = static_cast<std::uint8_t*>(std::aligned_alloc(4096, pages));
      std::memset(at, 0, pages);
      watched.images[at] = size;
      return at;
    },
    [](std::uint8_t* at, std::size_t size, int protection) {
      // Tests the start alone. The end is held to whole pages below, since protections work on
      // pages: an image of 0x1800 bytes may be protected up to 0x2000.
      const auto* image = image_holding(at, 1);
      if (image == nullptr) broken("a protection outside every image");
      if (static_cast<std::size_t>(at - image->first) + size >
          (std::size_t{image->second} + 4095) / 4096 * 4096) {
        broken("a protection past its image's pages");
      }
      if ((protection & PROT_WRITE) != 0 && (protection & PROT_EXEC) != 0) {
        broken("memory both writable and executable");
      }
      return true;
    },
    [](std::uint8_t* at, std::uint32_t size) {
      const auto image = watched.images.find(at);
      if (image == watched.images.end() || image->second != size) {
        broken("an unmapping of no image, or not of all of it");
      }
      std::free(at);
      watched.images.erase(image);
    },
    [](std::uint8_t* base, std::uint8_t* entry, std::uint32_t reason) {
      if (image_holding(base, 1) == nullptr || image_holding(entry, 1) == nullptr) {
        broken("an entry call outside every image");
      }
      if (reason == 1) ++watched.attaches;
      if (reason == 0) ++watched.detaches;
      // Reasons 1 and 0 are DllMain's process attach and detach. Answering 0 to an attach refuses
      // the load; a detach gets 1 whatever the flag.
      return reason == 1 && watched.refuse_attach ? 0 : 1;
    },
};

std::uint32_t u32(const std::uint8_t* at) {
  std::uint32_t v = 0;
  std::memcpy(&v, at, 4);
  return v;
}

// Every slot holds the address of the KERNEL32 function it names, the last binding of a slot
// winning.
void require_bound(const Library& l) {
  // Slots are gathered first and compared afterwards, because import tables may overlap and an
  // earlier binding may rightly have been overwritten.
  std::map<std::uint32_t, std::uint32_t> slots;
  for (const pe::ImportedDll& dll : l.image.imports) {
    std::uint32_t slot = dll.address_table;
    for (const pe::ImportedFunction& f : dll.functions) {
      const auto address =
          reinterpret_cast<std::uintptr_t>(host::linux_x86::kernel32_function(f.name.c_str()));
      slots[slot] = static_cast<std::uint32_t>(address);
      slot += 4;
    }
  }
  for (const auto& [slot, address] : slots) {
    if (u32(l.base + slot) != address) broken("an import slot not bound to its function");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  host::linux_x86::use_system(&STAND_IN);
  watched.attaches = watched.detaches = 0;
  // The lowest bit of the last byte decides whether the attach is refused, so the input alone
  // reaches both outcomes. The byte stays part of the image.
  watched.refuse_attach = size > 0 && (data[size - 1] & 1) != 0;
  const std::vector<std::uint8_t> bytes(data, data + size);
  const std::string path = "/fuzz/module.gau";
  host::linux_x86::LoadFailure failure;
  Library* l = host::linux_x86::load_image(path, bytes, &failure);
  if (l == nullptr) {
    if (failure.why.empty() || failure.code == 0) broken("a refusal without a reason and a code");
    if (!watched.images.empty()) broken("a failed load left its image mapped");
    if (host::linux_x86::loaded_named("module.gau") != nullptr) {
      broken("a failed load left the library listed");
    }
    // Both counts are 0 when the load failed before the entry call, and 1 when the attach was
    // refused.
    if (watched.attaches != watched.detaches) broken("a refused attach was not told its detach");
    return 0;
  }
  if (watched.images.size() != 1 || image_holding(l->base, l->size) == nullptr) {
    broken("a loaded library that is not its one image");
  }
  require_bound(*l);
  if (host::linux_x86::load_image(path, bytes, &failure) != l || l->references != 2) {
    broken("a second load is not one more reference");
  }
  if (host::linux_x86::library_of(l->base) != l ||
      host::linux_x86::loaded_named("MODULE.GAU") != l) {
    broken("the library is not found by its handle and its name");
  }
  for (const host::MemorySpan& span : host::linux_x86::writable_sections(*l)) {
    if (image_holding(static_cast<const std::uint8_t*>(span.data), span.size) == nullptr) {
      broken("a writable section outside the image");
    }
  }
  // Copied now, because the last release may take the Library with it.
  std::uint8_t* handle = l->base;
  const int calls = l->entry_rva != 0 ? 1 : 0;
  if (!host::linux_x86::release(handle) || host::linux_x86::library_of(handle) == nullptr) {
    broken("the first of two releases unloaded it");
  }
  if (!host::linux_x86::release(handle) || host::linux_x86::library_of(handle) != nullptr) {
    broken("the last release left it listed");
  }
  if (!watched.images.empty()) broken("the last release left its image mapped");
  // The counts span both loads and both releases, so a second attach, or a detach on the first
  // release, shows up here. A module with no entry point gets neither call.
  if (watched.attaches != calls || watched.detaches != calls) {
    broken("DllMain not told one attach and one detach");
  }
  return 0;
}
