// The PE reader on any bytes: the headers, sections, exports, imports and the resource walk, then
// every version resource it found, the lookups the checks make, and the image mapped and
// relocated as `info` reads it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/pe/pe_image.h"
#include "host/pe/pe_mapping.h"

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
  pe::MappedImage mapped = pe::map_image(std::vector<std::uint8_t>(data, data + size), image);
  if (mapped.ok()) {
    if (mapped.memory.size() != image.size_of_image) std::abort();
    pe::relocate(mapped, image, image.image_base ^ 0x00450000u);
  }
  return 0;
}
