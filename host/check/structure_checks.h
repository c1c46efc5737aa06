// The module file as Windows sees it, read with the PE reader before anything loads it: machine,
// export directory, imports, version resource. Portable: no loader, no calls into the module.
#pragma once

#include <optional>
#include <string>

#include "host/check/check_report.h"
#include "host/pe/load_gate.h"
#include "host/pe/pe_image.h"

namespace host {

struct StructureInput {
  const pe::ReadResult* read = nullptr;
  std::string file_name;   // "zep_k_throttle.gau", without folders
  std::string gauge_name;  // from the gauge header; empty when the records could not be read
};

// Appends the structure checks, in the order of checks::ALL.
void structure_checks(const StructureInput& input, CheckReport& report);

}  // namespace host
