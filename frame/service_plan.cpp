#include "frame/service_plan.h"

#include "frame/host_services.h"

namespace frame {

void serve(const ServicePlan& plan, ServiceState& state, const SoundLibraryLoader& loader,
           std::int32_t service_id) {
  switch (service_id) {
    case PANEL_SERVICE_PRE_INITIALIZE:
      // Each placement loads again: the loader counts, and each pre-kill releases once.
      if (plan.binds_sound_library) state.sound_library = loader.load();
      break;
    case PANEL_SERVICE_PRE_UPDATE:
      for (MODULE_VAR& var : plan.free_variables) lookup_var(var);
      break;
    case PANEL_SERVICE_PRE_DRAW:
      if (plan.first_draw != nullptr && state.first_draw_done == 0) {
        state.first_draw_done = 1;
        plan.first_draw();
      }
      break;
    case PANEL_SERVICE_PRE_KILL:
      if (plan.binds_sound_library && state.sound_library != nullptr) {
        loader.release(state.sound_library);
      }
      break;
    default:
      break;
  }
}

}  // namespace frame
