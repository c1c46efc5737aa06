// Prints the cockpit preview's values as TOKEN=VALUE, one a line, for the build (previews.cmake)
// and the bench, which cannot read them from the facts headers themselves.
#include "gauges/cockpit_lit.h"

#include <cstdio>

int main() {
  for (const gauge_facts::Lit& l : facts::COCKPIT_LIT) std::printf("%u=%.17g\n", l.token, l.value);
}
