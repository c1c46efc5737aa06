// Carrying out a scenario on one placement of a gauge.
#pragma once

#include <string>
#include <vector>

#include "host/module/host_session.h"
#include "host/module/placement.h"
#include "host/scenarios/scenario.h"

namespace host::scenario {

struct SavedPicture {
  std::string path;  // as the scenario names it
  int width = 0;
  int height = 0;
};

struct Outcome {
  int expectations = 0;               // how many were checked
  std::vector<std::string> failures;  // "NAME:LINE: expect ...: found ..." per failed one
  std::vector<SavedPicture> saved;    // every `save`, in order
};

// Begins the placement's life, carries out every line, ends its life. A failed expectation is
// recorded and the scenario goes on; a line that cannot be carried out (an element that is no
// icon, a pixel outside the gauge, an expectation before the first frame) throws HostError
// "NAME:LINE: ...".
Outcome run(const std::vector<Line>& lines, const std::string& name, Placement& placement,
            HostSession& session);

}  // namespace host::scenario
