/*
 * Supplies a shield that just makes the call and reports success.
 */
#include "host/core/module_call.h"

namespace host {
namespace {

bool run_directly(void (*fn)(void*), void* arg, std::string*) {
  fn(arg);
  return true;
}

}  // namespace

CallShield unshielded() {
  return {run_directly};
}

}  // namespace host
