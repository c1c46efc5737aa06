#include "host/module/gauge_under_test.h"

namespace host {

GaugeUnderTest::GaugeUnderTest(const Loader& l, const std::string& path)
    : loader(l),
      gauge(open_gauge(l, path)),
      placement(make_placement(gauge, l.shield)),
      active_(session) {}

GaugeUnderTest::~GaugeUnderTest() {
  // A fault on the way out is kept quiet: what went wrong before matters more.
  if (disconnect_on_exit) {
    try {
      host::disconnect(gauge, loader.shield);
    } catch (const HostError&) {
    }
  }
  try {
    host::unload(gauge, loader.shield);
  } catch (const HostError&) {
  }
}

void GaugeUnderTest::connect() {
  host::connect(gauge, loader.shield);
}

void GaugeUnderTest::disconnect() {
  host::disconnect(gauge, loader.shield);
}

void GaugeUnderTest::unload() {
  host::disconnect(gauge, loader.shield);
  host::unload(gauge, loader.shield);
}

}  // namespace host
