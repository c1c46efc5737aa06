#include "frame/sound_library.h"

namespace frame {
namespace {

// Outside Windows there is no PanelTone: every gauge works the same without it.
void* no_library() {
  return nullptr;
}
void release_nothing(void*) {}

}  // namespace

constinit const SoundLibraryLoader system_sound_loader = {no_library, release_nothing};

}  // namespace frame
