#include "frame/service_plan.h"

#include "frame/host_services.h"

namespace frame::detail {

void bind(ServiceState& state, const SoundLibraryLoader& loader) {
  state.sound_library = loader.load();
}

void refresh(std::span<MODULE_VAR> free_variables) {
  for (MODULE_VAR& var : free_variables) lookup_var(var);
}

}  // namespace frame::detail
