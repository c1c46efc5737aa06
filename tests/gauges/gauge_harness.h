// A host in miniature for one gauge linked into a test (tests/support/fake_host.h), the element
// chain as the host walks it, and the record checks every module must pass.
#pragma once

#include <cstdint>

#include "tests/support/fake_host.h"

namespace harness {

// The host itself: harness::connect(), harness::Host and the rest.
using namespace fake_host;

ELEMENT_ICON& icon(std::size_t chain_index);
ELEMENT_SLIDER& slider(std::size_t chain_index);
// Calls click area n (1 = the first child rectangle); returns the click function's result.
std::int32_t click(std::size_t n);

// The shapes every module's records have, whatever the gauge.
void expect_well_formed_records();

}  // namespace harness
