// The PE reader on any bytes: the headers, sections, exports, imports and the resource walk, then
// every version resource it found and the lookups the checks make.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/core/pe_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const pe::ReadResult read = pe::parse(std::vector<std::uint8_t>(data, data + size));
  if (!read.image) {
    if (read.error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const pe::Image& image = *read.image;
  for (const pe::Resource& r : image.resources) {
    if (r.type == 16) pe::parse_version(r.data);
    if (image.find_resource(r.type, r.id) == nullptr) std::abort();
  }
  for (const pe::Section& s : image.sections) {
    if (s.virtual_size > 0 && image.section_of(s.virtual_address) == nullptr) std::abort();
  }
  for (const pe::Export& e : image.exports) image.section_of(e.rva);
  image.resource_bytes();
  return 0;
}
