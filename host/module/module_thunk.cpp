#include "host/module/module_thunk.h"

#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

#include "host/basics/numbers.h"

namespace host {
namespace {

bool measuring = false;

ConventionLog& log_of_process() {
  static ConventionLog log;
  return log;
}

std::optional<std::string>& deferred() {
  static std::optional<std::string> breach;
  return breach;
}

}  // namespace

ConventionLog& convention_log() {
  return log_of_process();
}

void measure_stack(bool on) {
  measuring = on;
}

void note_breach(const ConventionBreach& breach, const std::string& callback) {
  ConventionLog& log = convention_log();
  for (int rule = 0; rule < CONVENTION_COUNT; ++rule) {
    if ((breach.rules & (1u << rule)) != 0 && log.first[rule].empty()) {
      log.first[rule] = callback + " " + breach.what();
    }
  }
}

void defer_breach(const ConventionBreach& breach, const std::string& callback) {
  note_breach(breach, callback);
  if (!deferred()) deferred() = callback + " broke the calling convention (" + breach.what() + ")";
}

std::optional<std::string> take_deferred_breach() {
  return std::exchange(deferred(), std::nullopt);
}

}  // namespace host

#if defined(__i386__)

namespace host {
namespace {

// One call as the thunk makes it; the offsets are the assembly's.
struct ThunkCall {
  const void* function;
  std::uint32_t arguments[3];
  std::uint32_t argument_count;
  std::uint32_t measure;  // 1: the stack below the call marked before it and read after it
  // As the module returned.
  std::uint32_t eax, esp, ebx, esi, edi, ebp, eflags;
  std::uint32_t used;  // the stack the call used, to 256 bytes; past the limit: the limit + 4 KiB
  // The host's, put back.
  std::uint32_t host_esp, host_ebx, host_esi, host_edi, host_ebp, host_mxcsr;
  std::uint16_t host_fcw, unused;
  ThunkCall* outer;
  std::uint32_t fpu[7];  // the x87 environment as the module left it (FNSTENV)
  std::uint32_t st0_taken;
  std::uint32_t st0[2];  // the value on top of the x87 stack, when there was one
  // Written by the guard of a host function: 1 + the slot of the first one the module called
  // with the direction flag set.
  std::uint32_t called_with_df;
};
static_assert(offsetof(ThunkCall, measure) == 20 && offsetof(ThunkCall, eax) == 24 &&
              offsetof(ThunkCall, used) == 52 && offsetof(ThunkCall, host_esp) == 56 &&
              offsetof(ThunkCall, host_fcw) == 80 && offsetof(ThunkCall, outer) == 84 &&
              offsetof(ThunkCall, fpu) == 88 && offsetof(ThunkCall, st0_taken) == 116 &&
              offsetof(ThunkCall, st0) == 120 && offsetof(ThunkCall, called_with_df) == 128);

// A host function as its guard calls it.
struct GuardSlot {
  const void* function;
  std::uint32_t argument_count;
};
static_assert(sizeof(GuardSlot) == 8);
constexpr int GUARD_SLOTS = 8;

}  // namespace
}  // namespace host

extern "C" {
host::ThunkCall* panel_host_thunk_current asm("panel_host_thunk_current") = nullptr;
void panel_host_module_thunk(host::ThunkCall* call) asm("panel_host_module_thunk");
host::GuardSlot panel_host_guard_slots[host::GUARD_SLOTS] asm("panel_host_guard_slots") = {};
// The guards, one per slot, 8 bytes apart.
void panel_host_guards() asm("panel_host_guards");
}

// The record's address is kept in panel_host_thunk_current, not on the stack, because after the
// call the stack pointer and ebp are the module's. The stack below the call's arguments (12 bytes
// below the thunk's own, T) is marked with a pattern: a word every 256 bytes down to T - 32 KiB,
// the limit, and every word of the 4 KiB below that, pages in order from the top, as a guard page
// needs. After the call the lowest word changed tells how deep the call reached; one changed in
// the last 4 KiB, that it went past the limit.
static_assert(host::STACK_DEPTH_LIMIT == 32768, "the assembly's");
asm(R"(
  .text
  .globl panel_host_module_thunk
panel_host_module_thunk:
  movl 4(%esp), %eax
  movl %ebx, 60(%eax)
  movl %esi, 64(%eax)
  movl %edi, 68(%eax)
  movl %ebp, 72(%eax)
  stmxcsr 76(%eax)
  fnstcw 80(%eax)
  movl panel_host_thunk_current, %ecx
  movl %ecx, 84(%eax)
  movl %eax, panel_host_thunk_current
  movl %esp, 56(%eax)
  cmpl $0, 20(%eax)
  je 1f
  leal -12(%esp), %edi
  leal -32768(%edi), %edx
  movl $0x7a1c5eed, %eax
7:
  subl $256, %edi
  movl %eax, (%edi)
  cmpl %edx, %edi
  ja 7b
  subl $4, %edi
  movl $1024, %ecx
  std
  rep stosl
  cld
  movl 4(%esp), %eax
  movl 68(%eax), %edi
1:
  movl 16(%eax), %ecx
  jecxz 3f
2:
  pushl (%eax,%ecx,4)
  loop 2b
3:
  call *(%eax)
  movl panel_host_thunk_current, %ecx
  movl %eax, 24(%ecx)
  movl %esp, 28(%ecx)
  movl %ebx, 32(%ecx)
  movl %esi, 36(%ecx)
  movl %edi, 40(%ecx)
  movl %ebp, 44(%ecx)
  movl 56(%ecx), %esp
  pushfl
  popl 48(%ecx)
  cld
  fnstenv 88(%ecx)
  fnclex
  movl $0, 116(%ecx)
  fxam
  fnstsw %ax
  andw $0x4500, %ax
  cmpw $0x4100, %ax
  je 4f
  fstpl 120(%ecx)
  movl $1, 116(%ecx)
4:
  fninit
  fldcw 80(%ecx)
  ldmxcsr 76(%ecx)
  cmpl $0, 20(%ecx)
  je 6f
  movl %ecx, %ebx
  movl 56(%ebx), %esi
  subl $12, %esi
  leal -36864(%esi), %edi
  movl $1024, %ecx
  movl $0x7a1c5eed, %eax
  repe scasl
  movl $36864, %edx
  jne 5f
  leal -32768(%esi), %edi
8:
  movl %esi, %edx
  subl %edi, %edx
  cmpl %eax, (%edi)
  jne 5f
  addl $256, %edi
  cmpl %esi, %edi
  jb 8b
  xorl %edx, %edx
5:
  movl %edx, 52(%ebx)
  movl %ebx, %ecx
6:
  movl 60(%ecx), %ebx
  movl 64(%ecx), %esi
  movl 68(%ecx), %edi
  movl 72(%ecx), %ebp
  movl 84(%ecx), %eax
  movl %eax, panel_host_thunk_current
  ret
)");

// A guard: the module's flags, x87 unit and MXCSR kept, the direction flag cleared, the x87 unit
// emptied with the control word and MXCSR of the host's call in progress in place (the caller's
// own control word when there is none, the host calling itself), the arguments copied onto a stack
// aligned to 16 bytes as the host's code expects, the function called, and then all of the
// module's put back. The slot's function pops its arguments or not: the guard pops them as
// __stdcall does.
static_assert(host::GUARD_SLOTS == 8, "the assembly's");
asm(R"(
  .text
  .balign 8
  .globl panel_host_guards
panel_host_guards:
  .irp slot,0,1,2,3,4,5,6,7
  .balign 8
  pushl $\slot
  jmp panel_host_guard
  .endr
panel_host_guard:
  pushfl
  cld
  pushl %ebp
  movl %esp, %ebp
  pushl %ebx
  pushl %esi
  pushl %edi
  movl 8(%ebp), %esi
  leal panel_host_guard_slots(,%esi,8), %esi
  subl $112, %esp
  andl $-16, %esp
  movl %esp, %ebx
  fnsave (%ebx)
  stmxcsr 108(%ebx)
  movl panel_host_thunk_current, %ecx
  testl %ecx, %ecx
  jnz 1f
  fldcw (%ebx)
  jmp 2f
1:
  fldcw 80(%ecx)
  ldmxcsr 76(%ecx)
  testl $0x400, 4(%ebp)
  jz 2f
  cmpl $0, 128(%ecx)
  jne 2f
  movl 8(%ebp), %eax
  incl %eax
  movl %eax, 128(%ecx)
2:
  movl 4(%esi), %ecx
  leal 0(,%ecx,4), %edx
  subl %edx, %esp
  andl $-16, %esp
  jecxz 4f
3:
  movl 12(%ebp,%ecx,4), %eax
  movl %eax, -4(%esp,%ecx,4)
  loop 3b
4:
  call *(%esi)
  ldmxcsr 108(%ebx)
  frstor (%ebx)
  movl 4(%esi), %edx
  leal -12(%ebp), %esp
  popl %edi
  popl %esi
  popl %ebx
  popl %ebp
  popfl
  popl %ecx
  popl %ecx
  leal (%esp,%edx,4), %esp
  jmp *%ecx
)");

namespace host {
namespace {

constexpr std::uint32_t DIRECTION_FLAG = 0x400;

const char* guard_names[GUARD_SLOTS] = {};
constexpr std::uint32_t X87_EMPTY = 3;  // a register's tag

unsigned bit(Convention rule) {
  return 1u << static_cast<int>(rule);
}

std::string kib(std::uint32_t bytes) {
  return std::to_string(bytes / 1024) + " KiB";
}

int x87_values(const ThunkCall& call) {
  int values = 0;
  for (int r = 0; r < 8; ++r) values += ((call.fpu[2] >> (2 * r)) & 3) != X87_EMPTY ? 1 : 0;
  return values;
}

// What the call broke, as one text; throws when it broke anything.
void judge(const ThunkCall& call, bool returns_value) {
  ConventionLog& log = convention_log();
  ++log.calls;
  unsigned rules = 0;
  std::vector<std::string> broken;
  const auto breach = [&](Convention rule, std::string what) {
    rules |= bit(rule);
    broken.push_back(std::move(what));
  };
  const auto moved = static_cast<std::int32_t>(call.esp - call.host_esp);
  if (moved != 0) {
    const std::int64_t passed = 4 * static_cast<std::int64_t>(call.argument_count);
    if (moved > -65536 && moved < 65536) {
      breach(Convention::stack_pointer, "popped " + std::to_string(passed + moved) +
                                            " bytes of arguments where its type passes " +
                                            std::to_string(passed));
    } else {
      breach(Convention::stack_pointer, "returned with the stack pointer at " +
                                            hex_text(call.esp, 8) + " instead of " +
                                            hex_text(call.host_esp, 8));
    }
  }
  const struct {
    const char* name;
    std::uint32_t after, before;
  } kept[] = {{"ebx", call.ebx, call.host_ebx},
              {"esi", call.esi, call.host_esi},
              {"edi", call.edi, call.host_edi},
              {"ebp", call.ebp, call.host_ebp}};
  for (const auto& r : kept) {
    if (r.after != r.before) {
      breach(Convention::registers, std::string("changed ") + r.name + " (" +
                                        hex_text(r.before, 8) + " became " + hex_text(r.after, 8) +
                                        ")");
    }
  }
  if (call.called_with_df != 0) {
    breach(Convention::direction_flag, std::string("called ") +
                                           guard_names[call.called_with_df - 1] +
                                           " with the direction flag set");
  }
  if ((call.eflags & DIRECTION_FLAG) != 0) {
    breach(Convention::direction_flag, "returned with the direction flag set");
  }
  const int values = x87_values(call);
  if (returns_value && (values != 1 || call.st0_taken == 0)) {
    breach(Convention::x87_stack, values == 0 ? "returned no value on the x87 stack"
                                              : "left " + std::to_string(values) +
                                                    " values on the x87 stack where its type "
                                                    "returns one");
  } else if (!returns_value && values != 0) {
    breach(Convention::x87_stack, "left " + std::to_string(values) +
                                      (values == 1 ? " value" : " values") +
                                      " on the x87 stack where its type returns none");
  }
  if (call.measure != 0) {
    const std::uint32_t used = call.used + 12;
    if (used > log.deepest) log.deepest = used;
    if (used > STACK_DEPTH_LIMIT) {
      breach(Convention::stack_depth,
             "used more than " + kib(STACK_DEPTH_LIMIT) + " of stack, the most a call may use");
    }
  }
  if (rules == 0) return;
  std::string what;
  for (const std::string& b : broken) what += (what.empty() ? "" : " and ") + b;
  throw ConventionBreach(rules, what);
}

template <class F>
std::uint32_t word(F* f) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(f));
}

ThunkCall make(const void* function, std::uint32_t count, std::uint32_t a0 = 0,
               std::uint32_t a1 = 0, std::uint32_t a2 = 0) {
  ThunkCall call{};
  call.function = function;
  call.arguments[0] = a0;
  call.arguments[1] = a1;
  call.arguments[2] = a2;
  call.argument_count = count;
  call.measure = measuring ? 1 : 0;
  return call;
}

}  // namespace

void* thunk_mark() {
  return panel_host_thunk_current;
}

void thunk_restore(void* mark) {
  panel_host_thunk_current = static_cast<ThunkCall*>(mark);
}

const void* guard_of(const void* function, std::uint32_t argument_count, const char* name) {
  for (int slot = 0; slot < GUARD_SLOTS; ++slot) {
    GuardSlot& s = panel_host_guard_slots[slot];
    if (s.function == nullptr) {
      s = {function, argument_count};
      guard_names[slot] = name;
    }
    if (s.function == function) {
      return reinterpret_cast<const char*>(&panel_host_guards) + 8 * slot;
    }
  }
  throw std::logic_error("internal: more host functions guarded than the guards' slots");
}

double call_value(PELEMENT_VALUE_CALLBACK function, ELEMENT_HEADER* element) {
  ThunkCall call = make(reinterpret_cast<const void*>(function), 1, word(element));
  panel_host_module_thunk(&call);
  judge(call, true);
  return std::bit_cast<double>(std::uint64_t{call.st0[0]} | std::uint64_t{call.st0[1]} << 32);
}

std::int32_t call_click(PMOUSE_FUNCTION function, PIXPOINT* point, std::uint32_t flags) {
  ThunkCall call = make(reinterpret_cast<const void*>(function), 2, word(point), flags);
  panel_host_module_thunk(&call);
  judge(call, false);
  return static_cast<std::int32_t>(call.eax);
}

void call_service(PGAUGE_CALLBACK function, GAUGEHDR* header, std::int32_t code,
                  std::uintptr_t extra) {
  ThunkCall call = make(reinterpret_cast<const void*>(function), 3, word(header),
                        static_cast<std::uint32_t>(code), static_cast<std::uint32_t>(extra));
  panel_host_module_thunk(&call);
  judge(call, false);
}

void call_init(PMODULE_INIT function) {
  ThunkCall call = make(reinterpret_cast<const void*>(function), 0);
  panel_host_module_thunk(&call);
  judge(call, false);
}

std::int32_t call_entry_point(const void* entry, void* instance, std::uint32_t reason,
                              void* reserved) {
  ThunkCall call = make(entry, 3, word(instance), reason, word(reserved));
  panel_host_module_thunk(&call);
  judge(call, false);
  return static_cast<std::int32_t>(call.eax);
}

}  // namespace host

#else

namespace host {

// Called directly: a linked gauge is the host's own code, compiled for the host's convention.
const void* guard_of(const void* function, std::uint32_t, const char*) {
  return function;
}

void* thunk_mark() {
  return nullptr;
}

void thunk_restore(void*) {}

double call_value(PELEMENT_VALUE_CALLBACK function, ELEMENT_HEADER* element) {
  ++convention_log().calls;
  return function(element);
}

std::int32_t call_click(PMOUSE_FUNCTION function, PIXPOINT* point, std::uint32_t flags) {
  ++convention_log().calls;
  return function(point, flags);
}

void call_service(PGAUGE_CALLBACK function, GAUGEHDR* header, std::int32_t code,
                  std::uintptr_t extra) {
  ++convention_log().calls;
  function(header, code, extra);
}

void call_init(PMODULE_INIT function) {
  ++convention_log().calls;
  function();
}

std::int32_t call_entry_point(const void* entry, void* instance, std::uint32_t reason,
                              void* reserved) {
  ++convention_log().calls;
  using Entry = std::int32_t (*)(void*, std::uint32_t, void*);
  return reinterpret_cast<Entry>(const_cast<void*>(entry))(instance, reason, reserved);
}

}  // namespace host

#endif
