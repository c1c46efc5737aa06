#include "frame/exports.h"
#include "frame/gauge.h"

namespace {

// [host: once after loading / before unloading] The modules need no module-wide set-up.
void GAUGE_CALL module_init() {}
void GAUGE_CALL module_deinit() {}

}  // namespace

extern "C" {

constinit GAUGESLINKAGE Linkage = {
    .module_id = GAUGE_MODULE_ID,
    .module_init = module_init,
    .module_deinit = module_deinit,
    .module_flags = 0,
    .module_priority = 0,
    .link_version = GAUGE_LINK_VERSION,
    .gauge_header_table = {&frame::gauge_header, nullptr},
};

// The host writes its PANELS pointer into the first entry before it calls the gauge.
constinit IMPORT_TABLE ImportTable = {
    .panels = {.id = IMPORT_ID_PANELS, .panels = nullptr},
    .end = {.id = IMPORT_ID_END, .panels = nullptr},
};

}  // extern "C"
