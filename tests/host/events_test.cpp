// The services the modules call, through the PANELS table, against the active session.
#include <gtest/gtest.h>

#include "host/core/error.h"
#include "host/core/host_session.h"

namespace {

// Queued answers belong to one event code and are used up from front to back; when they run out,
// that code's standing answer repeats. A code with neither gets default_result, as code 3 does
// here.
TEST(EventScript, AnswersQueuedThenStandingThenDefault) {
  host::EventScript script;
  script.default_result = 7;
  script.standing[1] = 5;
  script.queued[1] = {1, 2};
  script.queued[2] = {9};
  EXPECT_EQ(script.answer(1), 1);
  EXPECT_EQ(script.answer(1), 2);
  EXPECT_EQ(script.answer(1), 5);
  EXPECT_EQ(script.answer(1), 5);
  EXPECT_EQ(script.answer(2), 9);
  // Code 2 has one queued answer and no standing one, so its second call falls straight through to
  // 7.
  EXPECT_EQ(script.answer(2), 7);
  EXPECT_EQ(script.answer(3), 7);
}

TEST(Services, ReachTheActiveSessionAndOnlyIt) {
  PANELS* panels = host::host_panels();
  MODULE_VAR var{};
  var.id = 42;
  var.value = 3.0;
  // No session: reads 0, takes the event, records nothing.
  panels->lookup_var(&var);
  // The 3.0 set above is overwritten, so a lookup with no session still writes a value.
  EXPECT_EQ(var.value, 0.0);
  EXPECT_EQ(panels->trigger_key_event(1, 2), 0);

  host::HostSession session;
  session.variables.set(42, 2.5);
  session.results.standing[65964] = -1;
  {
    const host::ActiveSession active(session);
    panels->lookup_var(&var);
    EXPECT_EQ(var.value, 2.5);
    var.id = 43;  // never set
    panels->lookup_var(&var);
    EXPECT_EQ(var.value, 0.0);
    // The lookup of id 43 moved the 2.5 from id 42 into previous_value before it wrote 0.
    EXPECT_EQ(var.previous_value, 2.5);
    EXPECT_EQ(panels->trigger_key_event(65964, 0), -1);
    EXPECT_EQ(panels->trigger_key_event(65966, 16384), 0);
    host::HostSession other;
    // Refused because active still holds the place; a second session cannot displace the first.
    EXPECT_THROW(host::ActiveSession second(other), host::HostError);
  }
  EXPECT_EQ(session.events.sent, (std::vector<host::SentEvent>{{65964, 0}, {65966, 16384}}));
  // The inner scope has ended and taken active with it, so the event gets 0 again and the
  // session's list stays at two.
  EXPECT_EQ(panels->trigger_key_event(5, 5), 0);
  EXPECT_EQ(session.events.sent.size(), 2u);
}

}  // namespace
