// A gauge opened for driving: its records and bitmaps, a session of the host's services made the
// active one, and one placement. Render, run and every check that calls the module start from it.
// The caller connects the module and runs the placement's life itself, so that each caller can
// report a fault its own way. When this object goes, it disconnects what the caller left
// connected, ignoring a fault then, since the caller is already on its way out; a caller can turn
// that off (disconnect_on_exit), as the checks do: after a fault they call the module no more, not
// even its deinit.
#pragma once

#include <string>

#include "host/module/host_session.h"
#include "host/module/module.h"
#include "host/module/placement.h"

namespace host {

class GaugeUnderTest {
 public:
  // Throws HostError when the module cannot be opened or its records walked.
  GaugeUnderTest(const Loader& loader, const std::string& path);
  ~GaugeUnderTest();
  GaugeUnderTest(const GaugeUnderTest&) = delete;
  GaugeUnderTest& operator=(const GaugeUnderTest&) = delete;

  void connect();     // PANELS into the ImportTable, then the module's init
  void disconnect();  // the module's deinit, once
  // The deinit if still connected, then the module let go (its DllMain at detach).
  void unload();

  bool disconnect_on_exit = true;

  const Loader& loader;
  LoadedGauge gauge;
  HostSession session;
  Placement placement;

 private:
  ActiveSession active_;
};

}  // namespace host
