// Fault capture without __try: a vectored handler sends the faulting thread to a recovery stub,
// which jumps back into the shielded call's frame. The module's frames are dropped: they hold no
// destructors (the modules are plain C-like code) and the host never re-enters them. A call that
// outlives the time limit is sent to the same stub by a watchdog thread.
#include <windows.h>

#include <cstdio>

#include "host/edge/edge.h"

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
  DWORD started;  // GetTickCount() when the call began
};

Guard* volatile current = nullptr;
volatile LONG calls = 0;  // shielded calls begun, so that the watchdog knows one from the next
volatile DWORD time_limit = 0;  // milliseconds; 0: none
HANDLE shielded_thread = nullptr;

// Our own code, raised by no one: the call was stopped by the watchdog.
constexpr DWORD CALL_TIMED_OUT = 0xE0C0FFEE;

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
  if (g.code == CALL_TIMED_OUT) {
    return hung_call_fault(time_limit, reinterpret_cast<ULONG_PTR>(g.address));
  }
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

// Stack kept free below an overflow for reporting it. With less, a module whose frames end near
// the stack's end leaves the system no room to report the overflow, and it ends the thread
// instead: the call never returns and nothing is reported.
constexpr ULONG OVERFLOW_ROOM = 64 * 1024;

// A guard page just above that room, wherever the system's own guard lies lower: Wine keeps its
// guard at the stack's very end from the start, and after an overflow there is none.
void guard_overflow_room() {
  MEMORY_BASIC_INFORMATION stack{};
  VirtualQuery(&stack, &stack, sizeof stack);
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  ULONG room = 0;  // asks for the room the system keeps, without changing it
  if (!SetThreadStackGuarantee(&room)) room = 0;
  // The lowest page of the stack is never committed; the room lies above it.
  auto* guard = static_cast<char*>(stack.AllocationBase) + system.dwPageSize +
                ((room + system.dwPageSize - 1) / system.dwPageSize) * system.dwPageSize;
  void* stack_limit;  // NT_TIB's StackLimit, at fs:[8] on x86
  asm volatile("movl %%fs:8, %0" : "=r"(stack_limit));
  if (guard < stack_limit) {
    // The stack has not grown down to the room: its end is guarded, unless an overflow used it.
    const auto guarded = [](const char* page) {
      MEMORY_BASIC_INFORMATION at{};
      return VirtualQuery(page, &at, sizeof at) != 0 && (at.Protect & PAGE_GUARD) != 0;
    };
    auto* limit = static_cast<char*>(stack_limit);
    if (guarded(limit - system.dwPageSize) || guarded(limit)) return;
    guard = limit;
  }
  VirtualAlloc(guard, system.dwPageSize, MEM_COMMIT, PAGE_READWRITE | PAGE_GUARD);
}

void install_handler() {
  static const PVOID handler = [] {
    ULONG room = OVERFLOW_ROOM;
    SetThreadStackGuarantee(&room);
    guard_overflow_room();
    return AddVectoredExceptionHandler(1, on_exception);
  }();
  (void)handler;
}

// The number of the stop the watchdog is making now (0: none). Under Wine, a thread that the
// module ended by a raw Linux system call is never suspended, and asking for its context never
// returns: the backstop then ends the process. It times a stop from when it first sees it, not
// from a time the watchdog took: that time can be ahead of the backstop's own reading of the
// clock, and the difference, wrapped, would read as a stop of 49 days.
volatile DWORD stopping = 0;
constexpr DWORD STOPPING_LIMIT = 2000;

DWORD WINAPI backstop(void* started) {
  SetEvent(started);
  DWORD seen = 0;
  DWORD seen_at = 0;
  for (;;) {
    Sleep(100);
    const DWORD stop = stopping;
    const DWORD now = GetTickCount();
    if (stop == 0 || stop != seen) {
      seen = stop;
      seen_at = now;
    } else if (now - seen_at > STOPPING_LIMIT) {
      TerminateProcess(GetCurrentProcess(), STUCK_CALL_EXIT);
    }
  }
}

// Every 20 ms: the call that is over its limit is sent to the recovery
// stub, as if it had faulted. A thread that cannot be moved (stuck in the system) or that is gone
// leaves no way to go on: the process ends with STUCK_CALL_EXIT, for whoever ran it to report.
DWORD WINAPI watch(void* started) {
  SetEvent(started);
  for (;;) {
    Sleep(20);
    Guard* g = current;
    // A call whose thread was ended under it (by the module, or by the system) never returns.
    if (g != nullptr && WaitForSingleObject(shielded_thread, 0) == WAIT_OBJECT_0) {
      TerminateProcess(GetCurrentProcess(), STUCK_CALL_EXIT);
    }
    const DWORD limit = time_limit;
    if (g == nullptr || limit == 0 || GetTickCount() - g->started < limit) continue;
    const LONG call = calls;
    if (SuspendThread(shielded_thread) == static_cast<DWORD>(-1)) continue;
    // `g` may have been read as its call ended: only the same call, still on, is stopped.
    if (current == g && calls == call) {
      static DWORD stops = 0;
      if (++stops == 0) stops = 1;
      stopping = stops;
      CONTEXT context{};
      context.ContextFlags = CONTEXT_CONTROL;
      // A suspension is only asked for: the thread runs on, maybe out of the call, until its
      // context can be read.
      if (GetThreadContext(shielded_thread, &context) && current == g && calls == call) {
        g->code = CALL_TIMED_OUT;
        g->address = reinterpret_cast<void*>(context.Eip);
        context.Eip = reinterpret_cast<DWORD>(&recover);
        context.Esp = reinterpret_cast<DWORD>(recovery_stack + sizeof recovery_stack - 16);
        SetThreadContext(shielded_thread, &context);
      }
    }
    ResumeThread(shielded_thread);
    stopping = 0;
    for (int wait = 0; wait < 100 && current == g && calls == call; ++wait) Sleep(20);
    if (current == g && calls == call) TerminateProcess(GetCurrentProcess(), STUCK_CALL_EXIT);
  }
}

// The watchdog and its backstop start with the first shielded call under a limit, not with the
// limit: a process that never calls a module (a check of a file the loader is not given) starts no
// thread, and Wine was seen to crash now and then when one ended just after starting one.
void start_watchdog() {
  if (time_limit == 0 || shielded_thread != nullptr) return;
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &shielded_thread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  // Each is waited for until it runs: a new thread first tells the loaded DLLs it attached, under
  // the loader's lock, which a DllMain that never returns holds for good.
  for (LPTHREAD_START_ROUTINE body : {watch, backstop}) {
    HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 64 * 1024, body, started, 0, nullptr);
    if (thread != nullptr) {
      WaitForSingleObject(started, INFINITE);
      CloseHandle(thread);
    }
    CloseHandle(started);
  }
}

}  // namespace
}  // namespace host::windows

namespace host::edge {

using namespace windows;

void limit_calls(unsigned milliseconds) {
  time_limit = milliseconds;
}

__attribute__((noinline)) bool run_shielded(void (*fn)(void*), void* arg, std::string* fault) {
  install_handler();
  start_watchdog();
  Guard guard{};
  guard.outer = current;
  guard.seh_chain = seh_chain();
  if (__builtin_setjmp(guard.jump) != 0) {
    Guard* landed = current;
    current = landed->outer;
    // After an overflow the stack has no guard left, and the next overflow would end the process.
    if (landed->code == EXCEPTION_STACK_OVERFLOW) guard_overflow_room();
    if (fault != nullptr) *fault = describe(*landed);
    return false;
  }
  InterlockedIncrement(&calls);
  guard.started = GetTickCount();
  current = &guard;
  fn(arg);
  current = guard.outer;
  return true;
}

}  // namespace host::edge
