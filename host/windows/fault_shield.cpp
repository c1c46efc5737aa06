// Fault capture without __try: a vectored handler sends the faulting thread to a recovery stub,
// which jumps back into the shielded call's frame. The module's frames are dropped: they hold no
// destructors (the modules are plain C-like code) and the host never re-enters them.
#include <windows.h>

#include <cstdio>

#include "host/windows/platform.h"

namespace host::windows {
namespace {

struct Guard {
  void* jump[5];  // __builtin_setjmp's buffer
  EXCEPTION_REGISTRATION_RECORD* seh_chain;
  DWORD code;
  void* address;
  ULONG_PTR access;  // access violations: 0 read, 1 write, 8 execute
  ULONG_PTR target;
  Guard* outer;
};

Guard* volatile current = nullptr;

// The stub runs here, not on the faulting stack, which may be the one that overflowed.
alignas(16) unsigned char recovery_stack[16 * 1024];

bool is_fault(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
      return true;
    default:
      return false;
  }
}

// The head of the thread's handler chain, at fs:[0] on x86.
EXCEPTION_REGISTRATION_RECORD* seh_chain() {
  EXCEPTION_REGISTRATION_RECORD* head;
  asm volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void set_seh_chain(EXCEPTION_REGISTRATION_RECORD* head) {
  asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

[[noreturn]] __attribute__((noinline)) void recover() {
  Guard* guard = current;
  // Handlers the module's frames registered live on the dropped stack.
  set_seh_chain(guard->seh_chain);
  asm volatile("fninit");  // the module may have left the x87 unit in any state
  __builtin_longjmp(guard->jump, 1);
}

LONG CALLBACK on_exception(EXCEPTION_POINTERS* info) {
  Guard* guard = current;
  const EXCEPTION_RECORD& record = *info->ExceptionRecord;
  if (guard == nullptr || !is_fault(record.ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  guard->code = record.ExceptionCode;
  guard->address = record.ExceptionAddress;
  if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2) {
    guard->access = record.ExceptionInformation[0];
    guard->target = record.ExceptionInformation[1];
  }
  info->ContextRecord->Eip = reinterpret_cast<DWORD>(&recover);
  info->ContextRecord->Esp = reinterpret_cast<DWORD>(recovery_stack + sizeof recovery_stack - 16);
  return EXCEPTION_CONTINUE_EXECUTION;
}

std::string hex(ULONG_PTR v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(v));
  return text;
}

std::string describe(const Guard& g) {
  const std::string where = " at " + hex(reinterpret_cast<ULONG_PTR>(g.address));
  switch (g.code) {
    case EXCEPTION_ACCESS_VIOLATION: {
      const char* verb = g.access == 1 ? "writing" : g.access == 8 ? "executing" : "reading";
      return std::string("access violation ") + verb + " " + hex(g.target) + where;
    }
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      return "integer division by zero" + where;
    case EXCEPTION_STACK_OVERFLOW:
      return "stack overflow" + where;
    case EXCEPTION_ILLEGAL_INSTRUCTION:
      return "illegal instruction" + where;
    default:
      return "exception " + hex(g.code) + where;
  }
}

void install_handler() {
  static const PVOID handler = AddVectoredExceptionHandler(1, on_exception);
  (void)handler;
}

}  // namespace

__attribute__((noinline)) bool run_shielded(void (*fn)(void*), void* arg, std::string* fault) {
  install_handler();
  Guard guard{};
  guard.outer = current;
  guard.seh_chain = seh_chain();
  if (__builtin_setjmp(guard.jump) != 0) {
    Guard* landed = current;
    current = landed->outer;
    if (fault != nullptr) *fault = describe(*landed);
    return false;
  }
  current = &guard;
  fn(arg);
  current = guard.outer;
  return true;
}

}  // namespace host::windows
