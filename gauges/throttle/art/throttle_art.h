// The throttle quadrant: panel face, flap lever, two thrust levers and the speed-brake lever.
#pragma once

#include "module_art.h"

namespace art {

Canvas throttle_background();
// The pedestal in the band above the face, where the quadrant's bitmap leaves the panel showing;
// black over the face, which the gauge draws itself.
Canvas throttle_surround();
Canvas flap_lever_frame(int frame);
Canvas left_thrust_lever();
Canvas right_thrust_lever();
Canvas speed_brake_frame(int frame);

ModuleArt throttle_art();

}  // namespace art
