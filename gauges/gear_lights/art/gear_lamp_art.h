// The landing gear lights: three lamps of one design over three housings of the same face.
#pragma once

#include "module_art.h"

namespace art {

ModuleArt gear_lamp_art();
// The three lamps unlit in their housings, as the gauge draws them.
Canvas gear_lights_unlit();

}  // namespace art
