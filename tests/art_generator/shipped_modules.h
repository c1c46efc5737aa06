// The shipped modules as the art tests name them: each gauge's bitmap ids, and each module's name
// from the gauge's facts.
#pragma once

#include <string>

#include "gauges/engine_fire/facts.h"
#include "gauges/engine_fire/resource_ids.h"
#include "gauges/engine_warning/facts.h"
#include "gauges/engine_warning/resource_ids.h"
#include "gauges/gear_lights/facts.h"
#include "gauges/gear_lights/resource_ids.h"
#include "gauges/throttle/facts.h"
#include "gauges/throttle/resource_ids.h"

namespace art_test {

namespace throttle_ids = resource_ids::throttle;
namespace fire_ids = resource_ids::engine_fire;
namespace gear_ids = resource_ids::gear_lights;
namespace warning_ids = resource_ids::engine_warning;

inline const std::string THROTTLE(facts::throttle::MODULE);
inline const std::string FIRE1 = facts::engine_fire::left_engine.gauge_name;
inline const std::string FIRE2 = facts::engine_fire::right_engine.gauge_name;
inline const std::string GEAR(facts::gear_lights::MODULE);
inline const std::string WARN1 = facts::engine_warning::engine_1.gauge_name;
inline const std::string WARN2 = facts::engine_warning::engine_2.gauge_name;

}  // namespace art_test
