// The platform that a test program of the Windows or the 32-bit Linux build runs on: the same
// cases drive the shipped modules through the real Windows loader and through ours.
#pragma once

#if defined(_WIN32)
#include "host/windows/platform.h"
namespace this_platform = host::windows;
#else
#include "host/linux/platform.h"
namespace this_platform = host::linux_x86;
#endif
