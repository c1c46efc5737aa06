#include "host/core/gauge_under_test.h"

namespace host {

GaugeUnderTest::GaugeUnderTest(const Loader& l, const std::string& path)
    : loader(l),
      gauge(open_gauge(l, path)),
      placement(make_placement(gauge, l.shield)),
      active_(session) {}

GaugeUnderTest::~GaugeUnderTest() {
  if (!disconnect_on_exit) return;
  try {
    host::disconnect(gauge, loader.shield);
  } catch (const HostError&) {
    // The deinit faulted on the way out: what went wrong before matters more.
  }
}

void GaugeUnderTest::connect() {
  host::connect(gauge, loader.shield);
}

void GaugeUnderTest::disconnect() {
  host::disconnect(gauge, loader.shield);
}

}  // namespace host
