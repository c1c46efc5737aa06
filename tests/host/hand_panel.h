// Panels of the hand-built gauge: a loader that opens it as dir/hand_gauge.gau (and nothing
// else), counting its module's init and deinit calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/basics/error.h"
#include "host/module/host_session.h"
#include "host/panel/panel_file.h"
#include "tests/host/hand_gauge.h"

namespace hand {

inline int inits = 0;
inline int deinits = 0;
inline void GAUGE_CALL count_init() {
  ++inits;
}
inline void GAUGE_CALL count_deinit() {
  ++deinits;
}

struct HandPanel : testing::Test {
  HandGauge records;
  host::HostSession session;
  host::ActiveSession active{session};
  host::Loader loader;
  std::vector<std::string> opened;  // the module paths asked for, in order

  void SetUp() override {
    inits = deinits = 0;
    calls.clear();
    services.clear();
    records.linkage.module_init = count_init;
    records.linkage.module_deinit = count_deinit;
    loader.shield = host::unshielded();
    loader.find = host::as_named;
    loader.open = [this](const std::string& path) {
      opened.push_back(path);
      if (host::module_name(path) != "hand_gauge") throw host::HostError(path + ": no such file");
      host::ModuleFile file = hand_art();
      file.linkage = &records.linkage;
      file.imports = &records.imports;
      return file;
    };
  }
  host::PanelWindow window(const std::string& text) {
    return host::parse_panel_file(text, "dir/p.cfg").at(0);
  }
};

}  // namespace hand
