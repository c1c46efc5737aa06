// The module file as Windows sees it, read with the PE reader before anything loads it: machine,
// export directory, imports, version resource. Portable: no loader, no calls into the module.
#pragma once

#include <optional>
#include <string>

#include "host/check/check_report.h"
#include "host/core/pe_image.h"

namespace host {

struct StructureInput {
  const pe::ReadResult* read = nullptr;
  std::string file_name;   // "zep_k_throttle.gau", without folders
  std::string gauge_name;  // from the gauge header; empty when the records could not be read
};

// Appends structure.file, .machine, .export-name, .exports, .imports and .version.
void structure_checks(const StructureInput& input, CheckReport& report);

// Why the Windows loader must not be given this file, as the rest of a line that starts with the
// file's name: it is no PE image, a directory or resource of it is out of bounds ("bitmap 0x1200:
// its data lies outside the module; ..."), or it is not an x86 DLL. Nullopt when it may. Every
// command that loads a module asks this first; `check` skips loading with the same reason.
std::optional<std::string> load_refusal(const pe::ReadResult& read);

// Whether a DLL of this name is part of every Windows installation (case ignored).
bool is_system_dll(const std::string& name);

}  // namespace host
