/*
 * Turns a failed call into a module into the text and exception that report it, and supplies the
 * shield that calls directly. Exceptions other than a convention breach pass through unchanged.
 */
#include "host/module/module_call.h"

#include "host/basics/numbers.h"

namespace host {
namespace {

bool run_directly(void (*fn)(void*), void* arg, std::string*) {
  fn(arg);
  return true;
}

// A call made directly cannot be stopped.
void no_limit(unsigned) {}

}  // namespace

std::string hung_call_fault(unsigned milliseconds, std::uintptr_t address) {
  // Whole seconds are told in seconds: 5000 gives "5 s", while 1500 gives "1500 ms".
  return std::string(HUNG_CALL) + " " +
         (milliseconds % 1000 == 0 ? std::to_string(milliseconds / 1000) + " s"
                                   : std::to_string(milliseconds) + " ms") +
         " (stopped at " + hex_text(static_cast<std::uint32_t>(address), 8) + ")";
}

void rethrow_named(const std::exception_ptr& error, const std::string& module,
                   const std::string& callback) {
  try {
    std::rethrow_exception(error);
  } catch (const ConventionBreach& breach) {
    // Noted before the throw, because the HostError no longer carries which rules were broken.
    note_breach(breach, callback);
    throw HostError(module + ": " + callback + " broke the calling convention (" + breach.what() +
                    "); the host stopped driving it");
  }
}

CallShield unshielded() {
  return {run_directly, no_limit};
}

}  // namespace host
