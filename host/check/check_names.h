// Every check of `check`, written once: its name, the part that answers it and what passing
// means. The reports, `check --list` and the tables of host/GUIDE.md (a test holds them to the
// list) all follow this order.
#pragma once

#include <string_view>

namespace host {

// The file's structure is read in the parent; each other part calls into the module, in a child
// run of its own where the platform can start one.
// The calling convention is judged from every call the parts that call into the module make.
enum class Part { structure, records, values, clicks, lifecycle, calls };

}  // namespace host

namespace host::checks {

struct Check {
  const char* name;
  Part part;
  const char* description;
};

inline constexpr Check ALL[] = {
    {"structure.file", Part::structure, "the file is a 32-bit PE image"},
    {"structure.machine", Part::structure, "PE machine x86 (0x014c), a DLL"},
    {"structure.export-name", Part::structure,
     "the export directory names the gauge name plus .gau"},
    {"structure.exports", Part::structure,
     "exactly Linkage (ordinal 1) and ImportTable (ordinal 2), data"},
    {"structure.imports", Part::structure, "imports only DLLs that every Windows has"},
    {"structure.start-up", Part::structure,
     "nothing runs before the host's first call: no TLS, no constructor sections, KERNEL32 the "
     "only import"},
    {"structure.version", Part::structure, "a version resource is present"},
    {"load.module", Part::records,
     "the loader (Windows', or ours on Linux) loads it and it exports Linkage"},
    {"records.walk", Part::records, "the records can be read without a fault"},
    {"linkage.module-id", Part::records, "Linkage names module id 0x13"},
    {"linkage.link-version", Part::records, "Linkage names link version 0x800"},
    {"linkage.header-table", Part::records, "the gauge header table holds one header, then null"},
    {"imports.panels-entry", Part::records,
     "ImportTable starts with entry 0x0F, still null, and ends with id 0"},
    {"header.values", Part::records,
     "header version 800; name, element list, mouse list, service callback set"},
    {"header.name", Part::records, "the gauge name equals the module's file name"},
    {"chain.visits-once", Part::records,
     "from the root every element is reached once and the chain ends"},
    {"chain.single-child", Part::records, "every child list holds exactly one element"},
    {"chain.failure-lists", Part::records, "every element has its own, empty failure list"},
    {"chain.root", Part::records, "the root is a static image at (0, 0)"},
    {"chain.records", Part::records,
     "known kinds, this header, icon switch mode 3 and frames, callbacks set"},
    {"mouse.shape", Part::records,
     "parent, children, end of parent, end of list; box 0 and cursor -1 off children"},
    {"mouse.children", Part::records,
     "each child has a click function, a box and a left-click flag"},
    {"bitmaps.elements", Part::records,
     "every element has a bitmap to draw, and every bitmap decodes"},
    {"bitmaps.icon-frames", Part::records,
     "every icon frame is looked up; a missing one is a dark frame"},
    {"values.no-fault", Part::values,
     "every value callback answers NaN, infinities, denormals, zeros, huge, negative and random "
     "values on every token without a fault or an exception"},
    {"values.repeatable", Part::values,
     "the same value gives the same answer and the same events where the callback keeps no "
     "state"},
    {"clicks.no-fault", Part::clicks,
     "random presses, holds and releases over the whole gauge, random event results: no fault"},
    {"clicks.return-zero", Part::clicks, "every click function returns 0"},
    {"lifecycle.rounds", Part::lifecycle,
     "load, place twice, run frames, kill both, unload, many times, without a fault"},
    {"lifecycle.sound-library", Part::lifecycle,
     "after the last pre-kill of every round no PanelTone remains loaded"},
    {"lifecycle.handles", Part::lifecycle,
     "the process's handle count does not grow from round to round"},
    {"lifecycle.memory", Part::lifecycle,
     "the process's private memory does not grow from round to round"},
    // Judged in the parent from two runs of the lifecycle part, with PanelTone in two places.
    {"loading.current-directory", Part::lifecycle,
     "a PanelTone planted in the current directory and on PATH is never loaded"},
    {"loading.application-directory", Part::lifecycle,
     "a PanelTone beside the host program is loaded"},
    // Judged in the parent from what every calling part saw, through the thunk of every call.
    {"convention.stack-pointer", Part::calls,
     "every call returns with the stack pointer where its __stdcall type leaves it: its "
     "arguments popped, no more, no less"},
    {"convention.registers", Part::calls, "every call keeps ebx, esi, edi and ebp"},
    {"convention.x87-stack", Part::calls,
     "a value callback returns one value on the x87 stack; every other call leaves it empty"},
    {"convention.direction-flag", Part::calls,
     "every call returns with the direction flag clear, and calls the host with it clear"},
    {"convention.stack-depth", Part::calls,
     "no call uses more than 32 KiB of stack, the services it calls included"},
};

// A name that is not in the list stops the build.
consteval const Check& named(std::string_view name) {
  for (const Check& check : ALL) {
    if (name == check.name) return check;
  }
  throw "no check of that name";
}

consteval int count_of(Part part) {
  int n = 0;
  for (const Check& check : ALL) n += check.part == part ? 1 : 0;
  return n;
}

// Checks named in two places: in the code that runs each one, and in the list of checks its part
// owes. Named once here, so that both refer to the same entry and a typo stops the build.
inline constexpr const Check& load_module = named("load.module");
inline constexpr const Check& records_walk = named("records.walk");
inline constexpr const Check& values_no_fault = named("values.no-fault");
inline constexpr const Check& values_repeatable = named("values.repeatable");
inline constexpr const Check& clicks_no_fault = named("clicks.no-fault");
inline constexpr const Check& clicks_return_zero = named("clicks.return-zero");
inline constexpr const Check& lifecycle_rounds = named("lifecycle.rounds");
inline constexpr const Check& lifecycle_sound_library = named("lifecycle.sound-library");
inline constexpr const Check& lifecycle_handles = named("lifecycle.handles");
inline constexpr const Check& lifecycle_memory = named("lifecycle.memory");
// In the order of the rules of the convention (host::Convention).
inline constexpr const Check* convention[] = {
    &named("convention.stack-pointer"), &named("convention.registers"),
    &named("convention.x87-stack"), &named("convention.direction-flag"),
    &named("convention.stack-depth")};

}  // namespace host::checks
