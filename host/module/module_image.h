// A module's file as the PE reader finds it, for every platform: the records laid out and
// relocated without running any of it, and the bitmap resources looked up as FindResourceEx would.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/module/module.h"
#include "host/pe/pe_image.h"
#include "host/pe/pe_mapping.h"

namespace host {

// RT_BITMAP `id` in language 1033 among the resources the reader found.
BitmapBytes bitmap_in(const std::vector<pe::Resource>& resources, std::uint32_t id);
// Why a bitmap was not found; `elsewhere` when it is there in another language.
BitmapBytes bitmap_not_found(bool elsewhere);
// The ids of every bitmap resource, each once.
std::vector<std::uint32_t> bitmap_ids_in(const std::vector<pe::Resource>& resources);

// The records and bitmaps of `image`, laid out at `base` (`size` bytes) and kept there while
// `library` lives. Throws HostError naming `path` when it exports no Linkage.
ModuleFile module_file_of(const pe::Image& image, std::uint8_t* base, std::size_t size,
                          std::shared_ptr<void> library, const std::string& path);

// Throws HostError "PATH: no such file; ..." or "PATH: is a folder; ..." for a path that names
// no file, before a module is read or loaded from it.
void require_module_file(const std::string& path);

// As require_module_file, and then throws HostError "PATH: WHY" when the load gate refuses the
// file: what every platform asks before its loader is given the file.
void require_loadable(const std::string& path);

// Reads the module from its file and lays it out in host memory, relocated for where it lies;
// never loaded, so nothing of it runs and nothing can be called. Throws HostError when the file
// is no file (require_module_file), is refused by the load gate, cannot be laid out or exports
// no Linkage.
ModuleFile read_module_image(const std::string& path);

}  // namespace host
