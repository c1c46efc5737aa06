// Every call into a module's code goes through one thunk. On 32-bit x86 it is assembly that, once
// the module returns and before any host code runs, puts back what the host relies on: the stack
// pointer, ebx, esi, edi and ebp, a clear direction flag, the x87 unit as the call's type leaves
// it, its control word and MXCSR. What the module broke is then told as a ConventionBreach, so
// that a breach stops the host with the callback's name instead of crashing it later. Elsewhere
// (the page, the native tests' linked gauges) the call is made directly.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "frame/host_interface.h"

namespace host {

// What a call may break, one named check of `check` each.
enum class Convention { stack_pointer, registers, x87_stack, direction_flag, stack_depth };
inline constexpr int CONVENTION_COUNT = 5;

// A call that broke the convention: which rules and how, e.g. "popped 12 bytes of arguments
// where its type passes 8".
struct ConventionBreach : std::runtime_error {
  ConventionBreach(unsigned broken_rules, const std::string& what)
      : std::runtime_error(what), rules(broken_rules) {}
  unsigned rules;  // a bit per Convention
};

// Whether calls go through the thunk here, and so whether what they broke can be seen.
#if defined(__i386__)
inline constexpr bool THUNK_WATCHES_CALLS = true;
#else
inline constexpr bool THUNK_WATCHES_CALLS = false;
#endif

// The most stack one call may use, the system's and the host's services it calls included.
inline constexpr std::uint32_t STACK_DEPTH_LIMIT = 32 * 1024;

// What the thunk has seen in this process since the last reset: the calls it made, the deepest
// stack one used, and the first breach of each rule.
struct ConventionLog {
  std::uint64_t calls = 0;
  std::uint32_t deepest = 0;  // bytes; measured only while measure_stack is on
  std::string first[CONVENTION_COUNT];
};
ConventionLog& convention_log();
// While on, each call paints the stack below it and measures how much the call used (check).
void measure_stack(bool on);
// Notes a breach by a named callback in the log, once per rule.
void note_breach(const ConventionBreach& breach, const std::string& callback);

// A breach seen where no exception may pass (a loader releasing a library): kept, as "DllMain at
// detach broke the calling convention (...)", for the host to report once the release is over.
void defer_breach(const ConventionBreach& breach, const std::string& callback);
std::optional<std::string> take_deferred_breach();

// The thunk's own bookkeeping of nested calls: a call abandoned by a fault leaves it to the
// shield to put back the mark taken before it.
void* thunk_mark();
void thunk_restore(void* mark);

// A host function a module may call (a PANELS service; our KERNEL32 on Linux), __stdcall with
// `argument_count` words, as the module is to be given it. On x86 that is a guard: it clears the
// direction flag and empties the x87 unit, with the host's control word and MXCSR in place, before
// the function runs, and puts the module's back on return. Called with the direction flag set, it
// makes the module's call in progress a breach, "called NAME with the direction flag set".
// Elsewhere: the function itself.
const void* guard_of(const void* function, std::uint32_t argument_count, const char* name);
template <class F>
F guarded(F function, std::uint32_t argument_count, const char* name) {
  return reinterpret_cast<F>(
      const_cast<void*>(guard_of(reinterpret_cast<const void*>(function), argument_count, name)));
}

// The calls, each of its record's type (__stdcall on x86). Throw ConventionBreach.
double call_value(PELEMENT_VALUE_CALLBACK function, ELEMENT_HEADER* element);
std::int32_t call_click(PMOUSE_FUNCTION function, PIXPOINT* point, std::uint32_t flags);
void call_service(PGAUGE_CALLBACK function, GAUGEHDR* header, std::int32_t code,
                  std::uintptr_t extra);
void call_init(PMODULE_INIT function);
// A DllMain, as a loader calls it: BOOL (__stdcall*)(HINSTANCE, DWORD, LPVOID).
std::int32_t call_entry_point(const void* entry, void* instance, std::uint32_t reason,
                              void* reserved);

}  // namespace host
