// One picture of all the art for review: each module's bitmaps enlarged and labelled with their
// ids, beside the gauge put together as the host draws it. Transparent pixels show as a checker.
#pragma once

#include <vector>

#include "module_art.h"

namespace art {

Canvas contact_sheet(const std::vector<ModuleArt>& modules);

}  // namespace art
