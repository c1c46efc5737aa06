// Fault capture with signals: a fault in a shielded call is caught on an alternate stack, where
// an overflowed stack cannot hurt, and the handler jumps back into the call's frame. The module's
// frames are dropped: they hold no destructors (the modules are plain C-like code) and the host
// never re-enters them. A call that outlives the time limit is ended by a timer's signal the same
// way.
#include <signal.h>
#include <sys/time.h>
#include <ucontext.h>

#include <csetjmp>
#include <cstdlib>

#include "host/basics/numbers.h"
#include "host/edge/edge.h"
#include "host/module/module_call.h"

namespace host::linux_x86 {
namespace {

struct Guard {
  sigjmp_buf jump;
  int signal = 0;
  int code = 0;
  std::uintptr_t address = 0;  // the instruction
  std::uintptr_t target = 0;   // the memory it touched
  bool writing = false;
  bool overflow = false;
  Guard* outer = nullptr;
};

Guard* volatile current = nullptr;
volatile unsigned time_limit = 0;  // milliseconds; 0: none

// Faults this close to the stack pointer are the stack running out.
constexpr std::uintptr_t OVERFLOW_REACH = 64 * 1024;
// The x86 page fault's error code: bit 1 set for a write.
constexpr unsigned long PAGE_FAULT_WRITE = 2;

void on_signal(int signal, siginfo_t* info, void* context) {
  Guard* guard = current;
  if (guard == nullptr) {
    // Not in a module call: the host's own fault, which it must not hide.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigaction(signal, &plain, nullptr);
    raise(signal);
    return;
  }
  const auto* uc = static_cast<const ucontext_t*>(context);
  guard->signal = signal;
  guard->code = info->si_code;
#if defined(__i386__)
  guard->address = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
  const auto sp = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_ESP]);
  guard->writing =
      (static_cast<unsigned long>(uc->uc_mcontext.gregs[REG_ERR]) & PAGE_FAULT_WRITE) != 0;
#else
  (void)uc;
  const std::uintptr_t sp = 0;
#endif
  guard->target = reinterpret_cast<std::uintptr_t>(info->si_addr);
  const std::uintptr_t distance = guard->target > sp ? guard->target - sp : sp - guard->target;
  guard->overflow = signal == SIGSEGV && sp != 0 && distance < OVERFLOW_REACH;
  siglongjmp(guard->jump, 1);
}

void on_timer(int, siginfo_t*, void* context) {
  Guard* guard = current;
  if (guard == nullptr) return;
  guard->signal = SIGALRM;
#if defined(__i386__)
  guard->address = static_cast<std::uintptr_t>(
      static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_EIP]);
#else
  (void)context;
#endif
  siglongjmp(guard->jump, 1);
}

void install_handlers() {
  static const bool installed = [] {
    // The handler's own stack: the faulting one may be the one that overflowed.
    static char alternate[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof alternate;
    sigaltstack(&stack, nullptr);
    struct sigaction fault {};
    fault.sa_sigaction = on_signal;
    fault.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&fault.sa_mask);
    for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) sigaction(s, &fault, nullptr);
    struct sigaction timer = fault;
    timer.sa_sigaction = on_timer;
    sigaction(SIGALRM, &timer, nullptr);
    return true;
  }();
  (void)installed;
}

void arm_timer(unsigned milliseconds) {
  itimerval t{};
  t.it_value.tv_sec = milliseconds / 1000;
  t.it_value.tv_usec = static_cast<suseconds_t>(milliseconds % 1000) * 1000;
  setitimer(ITIMER_REAL, &t, nullptr);
}

std::string describe(const Guard& g) {
  if (g.signal == SIGALRM) return hung_call_fault(time_limit, g.address);
  const std::string where = " at " + hex_text(static_cast<std::uint32_t>(g.address), 8);
  switch (g.signal) {
    case SIGSEGV:
      if (g.overflow) return "stack overflow" + where;
      [[fallthrough]];
    case SIGBUS: {
      const char* verb = g.target == g.address ? "executing" : g.writing ? "writing" : "reading";
      return std::string("access violation ") + verb + " " +
             hex_text(static_cast<std::uint32_t>(g.target), 8) + where;
    }
    case SIGFPE:
      if (g.code == FPE_INTDIV) return "integer division by zero" + where;
      if (g.code == FPE_INTOVF) return "integer overflow" + where;
      return "floating-point fault" + where;
    case SIGILL:
      return (g.code == ILL_PRVOPC ? "privileged instruction" : "illegal instruction") + where;
    default:
      return "signal " + std::to_string(g.signal) + where;
  }
}

}  // namespace
}  // namespace host::linux_x86

namespace host::edge {

using namespace linux_x86;

void limit_calls(unsigned milliseconds) {
  time_limit = milliseconds;
}

__attribute__((noinline)) bool run_shielded(void (*fn)(void*), void* arg, std::string* fault) {
  install_handlers();
  Guard guard;
  guard.outer = current;
  if (sigsetjmp(guard.jump, 1) != 0) {
    arm_timer(0);
    asm volatile("fninit");  // the module may have left the x87 unit in any state
    current = guard.outer;
    if (fault != nullptr) *fault = describe(guard);
    return false;
  }
  current = &guard;
  // An outer call's limit is not renewed by an inner one: only the outermost arms the timer.
  if (guard.outer == nullptr && time_limit != 0) arm_timer(time_limit);
  fn(arg);
  if (guard.outer == nullptr) arm_timer(0);
  current = guard.outer;
  return true;
}

}  // namespace host::edge
