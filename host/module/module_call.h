// Every call into a module goes through a shield, so that a module that faults is reported by
// name instead of taking the host down. The shield itself is platform code: on Windows it
// catches the hardware fault; natively the call is made directly.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "host/basics/error.h"
#include "host/module/module_thunk.h"

namespace host {

struct CallShield {
  // Runs fn(arg). Returns false and describes the fault in `fault` when the call faulted.
  bool (*run)(void (*fn)(void*), void* arg, std::string* fault) = nullptr;
  // Sets the longest one call may take (0: no limit); a call past it is stopped and reported.
  void (*limit)(unsigned milliseconds) = nullptr;
};

// The longest one call into a module may take unless told otherwise (--time-limit), in seconds.
inline constexpr unsigned DEFAULT_CALL_SECONDS = 5;

// How a shield's fault text begins when the call outlived its time limit and was stopped.
inline constexpr const char* HUNG_CALL = "did not return within";
// A shield's words for a call stopped at `address` after `milliseconds`: "did not return within
// 5 s (stopped at 0x6c281234)".
std::string hung_call_fault(unsigned milliseconds, std::uintptr_t address);

// The exit code of a process that had to end because a call into a module could not be stopped.
inline constexpr int STUCK_CALL_EXIT = 125;

// Calls the function directly, with no limit it could hold a call to: for platforms without fault
// capture and for unit tests.
CallShield unshielded();

// The callback's name for a fault report: text, or a function that builds it, so that a call that
// does not fault formats nothing.
template <class Name>
std::string callback_name(const Name& name) {
  if constexpr (std::is_invocable_v<const Name&>) {
    return name();
  } else {
    return std::string(name);
  }
}

// Throws `error` again; a breach of the calling convention as a HostError naming the module and
// the callback, noted in the convention log.
[[noreturn]] void rethrow_named(const std::exception_ptr& error, const std::string& module,
                                const std::string& callback);

// Calls `f` through the shield; a fault becomes a HostError naming the module and the callback.
template <class Name, class F>
void call_module(const CallShield& shield, const std::string& module, const Name& callback, F&& f) {
  // An exception must not cross the shield's frame: it is carried over and thrown after it.
  struct Call {
    std::remove_reference_t<F>* f;
    std::exception_ptr error;
  } call{&f, nullptr};
  auto trampoline = [](void* arg) {
    auto* c = static_cast<Call*>(arg);
    try {
      (*c->f)();
    } catch (...) {
      c->error = std::current_exception();
    }
  };
  std::string fault;
  void* const mark = thunk_mark();
  if (!shield.run(trampoline, &call, &fault)) {
    thunk_restore(mark);
    const bool hung = fault.starts_with(HUNG_CALL);
    throw HostError(module + (hung ? ": hung in " : ": crashed in ") + callback_name(callback) +
                    " (" + fault + "); the host stopped driving it");
  }
  if (call.error) rethrow_named(call.error, module, callback_name(callback));
}

}  // namespace host
