// The two records a module exports, by these names, as ordinals 1 and 2.
#pragma once

#include "frame/host_interface.h"

extern "C" {
extern GAUGESLINKAGE Linkage;
extern IMPORT_TABLE ImportTable;
}
