// The panel host's records, codes and services, as the modules and our own host both see them.
// One definition for both sides: a module fills these records at build time, the host reads them.
//
// What the layouts rest on. Fixed by the host's published forms (offsets asserted at the end):
//   - GAUGESLINKAGE, field by field: module id, init, deinit, two words, link version, the
//     null-ended gauge header table;
//   - ImportTable: entries of two 32-bit words, id then pointer, ended by id 0;
//   - MOUSERECT, field by field: kind, box, cursor, help id, flags, event id, function, data;
//   - the element records' named fields in their order: kind, resource id, position, gauge
//     header, child list, failure list, image flags; then each kind's own (an icon's variable,
//     switch mode, frame count, callback; a slider's x and y variables, scales, callbacks).
// This project's choice, where the forms name a field but not its place or size: the place of
// every GAUGEHDR field beyond the six the modules fill, where trigger_key_event and lookup_var
// sit in PANELS, the size of MODULE_VAR beyond its leading token, the reserved words between the
// named fields of the element records, and FAILURE_RECORD. Modules and our host agree because
// both compile this file; only a flight in the simulator checks those choices against it.
#pragma once

#include <cstddef>
#include <cstdint>

// The host calls every module function with its own convention; on x86 that is __stdcall.
#if defined(_WIN32) && defined(__i386__)
#define GAUGE_CALL __stdcall
#elif defined(__i386__)
// A 32-bit process elsewhere that maps a module itself (bench/) calls it the same way.
#define GAUGE_CALL __attribute__((stdcall))
#else
#define GAUGE_CALL
#endif

using FLOAT64 = double;
// A record's doubles lie on 8 bytes, as Windows lays them out; a 32-bit Linux compiler puts them
// on 4 unless told, and a host there reads the modules' own records.
#if defined(__i386__) && !defined(_WIN32)
#define RECORD_FLOAT64 alignas(8) FLOAT64
#else
#define RECORD_FLOAT64 FLOAT64
#endif

struct GAUGEHDR;
struct ELEMENT_HEADER;
struct MODULE_VAR;
struct PIXPOINT;

// Codes of the host's records -------------------------------------------------------------------

inline constexpr std::uint32_t GAUGE_MODULE_ID = 0x13;      // GAUGESLINKAGE::module_id
inline constexpr std::uint32_t GAUGE_LINK_VERSION = 0x800;  // GAUGESLINKAGE::link_version
inline constexpr std::uint32_t GAUGE_HEADER_VERSION = 800;  // GAUGEHDR::header_version
inline constexpr std::uint32_t IMPORT_ID_PANELS = 0x0F;     // IMPORT_ENTRY::id of PANELS
inline constexpr std::uint32_t IMPORT_ID_END = 0;

enum SERVICE_CODE : std::int32_t {
  PANEL_SERVICE_PRE_INITIALIZE = 4,
  PANEL_SERVICE_PRE_UPDATE = 6,
  PANEL_SERVICE_PRE_DRAW = 10,
  PANEL_SERVICE_PRE_KILL = 12,
};

enum ELEMENT_KIND : std::uint32_t {
  ELEMENT_TYPE_STATIC_IMAGE = 0,
  ELEMENT_TYPE_SLIDER = 3,
  ELEMENT_TYPE_ICON = 4,
};

inline constexpr std::uint32_t IMAGE_USE_TRANSPARENCY = 0x1;  // pure black draws nothing
inline constexpr std::uint32_t IMAGE_USE_ERASE = 0x2;
inline constexpr std::uint32_t IMAGE_BILINEAR_COLOR = 0x80;
inline constexpr std::uint32_t IMAGE_USE_LUMINOUS = 0x4000;

// Icon switch mode: show the frame whose index the value callback returns.
inline constexpr std::uint32_t ICON_SWITCH_TYPE_SET_INDEX = 3;

enum MOUSE_RECT_TYPE : std::uint32_t {
  MOUSE_RECT_EOL = 0,  // end of list
  MOUSE_RECT_PARENT = 1,
  MOUSE_RECT_CHILD = 2,
  MOUSE_RECT_END_PARENT = 3,
};

enum CURSOR_TYPE : std::int32_t {
  CURSOR_NONE = -1,
  CURSOR_UPARROW = 1,
  CURSOR_DOWNARROW = 2,
  CURSOR_HAND = 5,
};

inline constexpr std::uint32_t MOUSE_LEFTSINGLE = 0x20000000;
inline constexpr std::uint32_t MOUSE_DOWN_REPEAT = 0x00200000;

// Geometry, in pixels of the gauge's own bitmap space (origin top left, y down) ----------------

struct PIXPOINT {
  std::int32_t x{};
  std::int32_t y{};
};

struct PIXRECT {  // top left corner and size
  std::int32_t x{};
  std::int32_t y{};
  std::int32_t width{};
  std::int32_t height{};
};

// Callbacks -------------------------------------------------------------------------------------

// [host: before it draws the element, after refreshing every variable of the element whose token
// is not 0] Returns an icon's frame index, or a slider axis's value before scaling.
using PELEMENT_VALUE_CALLBACK = FLOAT64(GAUGE_CALL*)(ELEMENT_HEADER* element);

// [host: for a press inside a child rectangle whose flags name the action] Returns 0.
using PMOUSE_FUNCTION = std::int32_t(GAUGE_CALL*)(PIXPOINT* relative_point,
                                                  std::uint32_t mouse_flags);

// [host: at each stage of a placement's life; pre-initialize first, pre-kill last]
using PGAUGE_CALLBACK = void(GAUGE_CALL*)(GAUGEHDR* gauge, std::int32_t service_id,
                                          std::uintptr_t extra_data);

using PMODULE_INIT = void(GAUGE_CALL*)();

// Variables ---------------------------------------------------------------------------------------

// The module fills the token; the host owns everything else and keeps the value current.
struct MODULE_VAR {
  std::uint32_t id{};  // simulator token; 0 names none
  void* host_variable{};
  std::uint32_t host_type{};
  RECORD_FLOAT64 value{};
  RECORD_FLOAT64 previous_value{};
};

// Failure lists -----------------------------------------------------------------------------------

// A list of these ends with a record whose words are all zero.
struct FAILURE_RECORD {
  std::uint32_t failure_key{};
  std::uint32_t action{};
  std::uint32_t reserved{};
};

// Elements ----------------------------------------------------------------------------------------

// The part that every element record starts with.
struct ELEMENT_HEADER {
  std::uint32_t element_type{};  // ELEMENT_KIND
  std::uint32_t resource_id{};   // bitmap; an icon's frame i is resource_id + i
  PIXPOINT position{};           // measured from the gauge, not from the parent
  PIXPOINT previous_position{};
  PIXPOINT offset{};
  GAUGEHDR* gauge_header{};
  ELEMENT_HEADER* previous_element{};
  ELEMENT_HEADER** child_list{};  // null-ended; null for the last element of a chain
  FAILURE_RECORD* failure_list{};
  std::uint32_t image_flags{};
  std::uint32_t reserved[2]{};
};

struct ELEMENT_STATIC_IMAGE {
  ELEMENT_HEADER header{};
  void* host_image{};
  void* host_save_buffer{};
  std::uint32_t reserved[2]{};
};

struct ELEMENT_ICON {
  ELEMENT_HEADER header{};
  MODULE_VAR source_var{};
  std::uint32_t reserved_after_var{};
  std::uint32_t switch_type{};
  std::uint32_t reserved_before_count[2]{};
  std::uint32_t frame_count{};
  std::uint32_t reserved_before_callback[2]{};
  PELEMENT_VALUE_CALLBACK value_callback{};
  std::uint32_t reserved_after_callback[2]{};
};

struct ELEMENT_SLIDER {
  ELEMENT_HEADER header{};
  MODULE_VAR source_var_x{};
  RECORD_FLOAT64 scale_x{};
  MODULE_VAR source_var_y{};
  RECORD_FLOAT64 scale_y{};
  PELEMENT_VALUE_CALLBACK value_callback_x{};
  PELEMENT_VALUE_CALLBACK value_callback_y{};
  std::uint32_t reserved[2]{};
};

// Mouse -------------------------------------------------------------------------------------------

struct MOUSERECT {
  std::uint32_t rect_type{};  // MOUSE_RECT_TYPE
  PIXRECT relative_box{};     // measured from the gauge's origin
  std::int32_t cursor{};      // CURSOR_TYPE
  std::uint32_t help_id{};
  std::uint32_t mouse_flags{};
  std::uint32_t event_id{};
  PMOUSE_FUNCTION mouse_function{};
  std::uint32_t api_data{};
};

// Gauge header and module linkage -------------------------------------------------------------

struct GAUGEHDR {
  std::uint32_t header_version{};    // GAUGE_HEADER_VERSION
  const char* gauge_name{};          // equals the module's file name without ".gau"
  ELEMENT_HEADER** elements_list{};  // a one-slot variable holding the chain's root
  std::uint32_t default_size_mm{};   // 100
  MOUSERECT* mouse_rect{};           // parent, children, end of parent, end of list
  PGAUGE_CALLBACK gauge_callback{};  // the module's service callback
  std::uint32_t user_data{};         // the rest is unused by every module: zero or null
  const char* parameters{};
  const char* usage{};
  void* query_routine{};
  void* install_routine{};
  void* initialize_routine{};
  void* update_routine{};
  void* generate_routine{};
  void* draw_routine{};
  void* kill_routine{};
  void* reserved[4]{};
};

struct GAUGESLINKAGE {
  std::uint32_t module_id{};  // GAUGE_MODULE_ID
  PMODULE_INIT module_init{};
  PMODULE_INIT module_deinit{};
  std::uint32_t module_flags{};
  std::uint32_t module_priority{};
  std::uint32_t link_version{};       // GAUGE_LINK_VERSION
  GAUGEHDR* gauge_header_table[2]{};  // walked until the null entry
};

// Services the host offers through ImportTable ------------------------------------------------

struct PANELS {
  // Sends a simulator event; 0 when the simulator takes it.
  std::int32_t(GAUGE_CALL* trigger_key_event)(std::uint32_t event_id, std::uint32_t value){};
  // Writes the token's current value into var->value.
  void(GAUGE_CALL* lookup_var)(MODULE_VAR* var){};
};

struct IMPORT_ENTRY {
  std::uint32_t id{};  // IMPORT_ID_PANELS, or IMPORT_ID_END
  PANELS* panels{};    // written by the host before its first call into the module
};

struct IMPORT_TABLE {
  IMPORT_ENTRY panels{};
  IMPORT_ENTRY end{};
};

// Layout the host relies on, where x86 fixes it -------------------------------------------------
#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(void*) == 4);
static_assert(sizeof(IMPORT_ENTRY) == 8 && offsetof(IMPORT_ENTRY, panels) == 4,
              "an ImportTable entry is two 32-bit words: id, pointer");
static_assert(sizeof(IMPORT_TABLE) == 16);
static_assert(offsetof(GAUGESLINKAGE, link_version) == 20 &&
              offsetof(GAUGESLINKAGE, gauge_header_table) == 24);
static_assert(sizeof(GAUGESLINKAGE) == 32);
static_assert(offsetof(MOUSERECT, relative_box) == 4 && offsetof(MOUSERECT, cursor) == 20 &&
                  offsetof(MOUSERECT, help_id) == 24 && offsetof(MOUSERECT, mouse_flags) == 28 &&
                  offsetof(MOUSERECT, event_id) == 32 &&
                  offsetof(MOUSERECT, mouse_function) == 36 && offsetof(MOUSERECT, api_data) == 40,
              "MOUSERECT fields: kind, box, cursor, help id, flags, event, function, last word");
static_assert(sizeof(MOUSERECT) == 44);
static_assert(sizeof(FAILURE_RECORD) == 12, "a failure record is three 32-bit words");
static_assert(offsetof(ELEMENT_HEADER, resource_id) == 4 &&
              offsetof(ELEMENT_HEADER, position) == 8);
static_assert(offsetof(GAUGEHDR, gauge_name) == 4 && offsetof(GAUGEHDR, elements_list) == 8);
static_assert(offsetof(PANELS, lookup_var) == 4);
static_assert(offsetof(MODULE_VAR, value) == 16 && sizeof(MODULE_VAR) == 32,
              "a variable's value lies on 8 bytes after three 32-bit words");
#endif
