#include "frame/service_plan.h"

#include "frame/host_services.h"

namespace frame::detail {

void bind(ServiceState& state, const SoundLibraryLoader& loader) {
  void* const handle = loader.load();
  if (handle == nullptr) return;  // a failed load holds nothing: keep what an earlier one holds
  state.sound_library = handle;
  ++state.sound_binds;
}

// A host may kill more often than it initialised; a release beyond our own loads would take a
// reference that the host or another module holds, and could unload the library under it.
void release(ServiceState& state, const SoundLibraryLoader& loader) {
  if (state.sound_binds == 0) return;
  loader.release(state.sound_library);
  if (--state.sound_binds == 0) state.sound_library = nullptr;
}

void refresh(std::span<MODULE_VAR> free_variables) {
  for (MODULE_VAR& var : free_variables) lookup_var(var);
}

}  // namespace frame::detail
