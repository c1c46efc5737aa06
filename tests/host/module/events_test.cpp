// The services the modules call, through the PANELS table, against the active session.
#include <gtest/gtest.h>

#include "host/basics/error.h"
#include "host/module/host_session.h"

namespace {

// Answers are looked up by event code: code 1 uses up 1 and 2 and then repeats its standing 5,
// while code 2, with no standing answer, goes from 9 to the default.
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
  // The lookup overwrites the 3.0 rather than leaving a stale value behind.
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
    // What the variable held for id 42 became previous_value when id 43 was read.
    EXPECT_EQ(var.previous_value, 2.5);
    EXPECT_EQ(panels->trigger_key_event(65964, 0), -1);
    EXPECT_EQ(panels->trigger_key_event(65966, 16384), 0);
    host::HostSession other;
    EXPECT_THROW(host::ActiveSession second(other), host::HostError);
  }
  // The event sent before the session became active is absent, and the refused one, answered with
  // -1, is recorded like the other.
  EXPECT_EQ(session.events.sent, (std::vector<host::SentEvent>{{65964, 0}, {65966, 16384}}));
  EXPECT_EQ(panels->trigger_key_event(5, 5), 0);
  EXPECT_EQ(session.events.sent.size(), 2u);
}

TEST(Services, ApplyTheReactionsOfAnEventOnlyWhenItIsTaken) {
  PANELS* panels = host::host_panels();
  host::HostSession session;
  session.variables.set(128, 1000);
  // The entry marked true adds to its variable, 1000 + 2048 = 3048; the other leaves variable 60
  // at 1.
  session.reactions[65964] = {{128, 2048, true}, {60, 1, false}};
  // Answer 0 takes the event and any other refuses it, so the first and third sends change the
  // variables and the second does not.
  session.results.queued[65964] = {0, 5, 0};
  const host::ActiveSession active(session);
  panels->trigger_key_event(65964, 0);
  EXPECT_EQ(session.variables.read(128), 3048);
  EXPECT_EQ(session.variables.read(60), 1);
  panels->trigger_key_event(65964, 0);  // refused: nothing moves
  EXPECT_EQ(session.variables.read(128), 3048);
  // Put back to 0 so that the third send has a visible effect on this variable too.
  session.variables.set(60, 0);
  panels->trigger_key_event(65964, 0);
  EXPECT_EQ(session.variables.read(128), 5096);
  EXPECT_EQ(session.variables.read(60), 1);
  panels->trigger_key_event(65966, 0);  // another event has no reactions
  EXPECT_EQ(session.variables.read(128), 5096);
}

}  // namespace
