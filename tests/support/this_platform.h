// The platform that a test program of the Windows or the 32-bit Linux build runs on: the same
// cases drive the shipped modules through the real Windows loader and through ours.
#pragma once

#include "host/edge/edge.h"

namespace this_platform = host::edge;
