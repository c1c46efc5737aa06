// The landing gear lights: three lamps of one design over three housings of the same face.
#pragma once

#include "module_art.h"

namespace art {

ModuleArt gear_lamp_art();

}  // namespace art
