// values.no-fault and values.repeatable.
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>

#include "host/basics/error.h"
#include "host/basics/numbers.h"
#include "host/basics/text.h"
#include "host/check/behaviour_checks.h"
#include "host/check/opened_for_checks.h"
#include "host/module/gauge_under_test.h"
#include "host/module/host_session.h"
#include "host/module/placement.h"
#include "host/module/records.h"

namespace host {
namespace {

using Limits = std::numeric_limits<double>;

// NaN, both infinities, denormals, both zeros, huge and negative values, and the whole numbers
// near the edges that gauges compare with.
const double special_values[] = {Limits::quiet_NaN(),
                                 -Limits::quiet_NaN(),
                                 Limits::infinity(),
                                 -Limits::infinity(),
                                 Limits::denorm_min(),
                                 -Limits::denorm_min(),
                                 1e-310,
                                 -1e-310,
                                 Limits::min(),
                                 0.0,
                                 -0.0,
                                 1.0,
                                 -1.0,
                                 0.5,
                                 2.0,
                                 3.0,
                                 100.0,
                                 4800.0,
                                 5461.0,
                                 10922.0,
                                 16383.0,
                                 16384.0,
                                 65535.0,
                                 -16384.0,
                                 2147483648.0,
                                 4294967296.0,
                                 -2147483649.0,
                                 1e18,
                                 1e300,
                                 -1e300,
                                 Limits::max(),
                                 -Limits::max(),
                                 Limits::lowest()};

// NaN and the infinities are spelled out here, with the sign of a NaN taken from its sign bit. For
// the rest, 17 significant digits are enough to get the same double back from the text, and the
// longest such text fits well within 40 characters.
std::string value_text(double v) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// Picks one of four kinds of value with equal chance. The number and order of draws decide all
// later values, so a change here changes what a given seed replays.
double random_value(std::mt19937_64& rng) {
  switch (rng() % 4) {
    case 0:  // any bit pattern: NaN payloads, denormals, everything
      return std::bit_cast<double>(rng());
    case 1:
      return std::uniform_real_distribution<double>(-70000.0, 70000.0)(rng);
    case 2:
      // Whole numbers from -5 to 20000: a remainder of 0 gives -5 and the largest, 20005, gives
      // 20000.
      return static_cast<double>(static_cast<std::int64_t>(rng() % 20006) - 5);
    default:
      return special_values[rng() % std::size(special_values)];
  }
}

// Half of the results are 0, a sixth each are 1 and -1, and the last sixth is any 32-bit pattern.
std::int32_t random_event_result(std::mt19937_64& rng) {
  switch (rng() % 6) {
    case 0:
    case 1:
    case 2:
      return 0;
    case 3:
      return 1;
    case 4:
      return -1;
    default:
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(rng()));
  }
}

// A value callback and what the sweep learns of it.
struct Callback : ValueCallback {
  std::string what;
  // Once set it stays set, and the second pass then leaves this callback's answers uncompared.
  bool writes_state = false;
  // The ids of the events sent in any call, kept for the report's text.
  std::set<std::uint32_t> events;
  // The bit patterns answered while only this callback's own token was varied. A single entry
  // after the sweep means the answer never changed with the token.
  std::set<std::uint64_t> own_token_answers;
};

// A digest of the module's writable memory, with the variable records the host writes masked.
struct StateProbe {
  // Empty when the platform cannot show the module's memory. Otherwise it is asked afresh for each
  // digest.
  std::function<std::vector<MemorySpan>()> spans;
  const HostSession* session = nullptr;
  std::vector<std::pair<const std::uint8_t*, const std::uint8_t*>> masked;

  bool available() const { return static_cast<bool>(spans); }

  // Builds the list anew from the element variables and those the module has looked up so far, so
  // it must run again after a step that may add lookups. The sort is needed because digest goes
  // through the ranges in address order.
  void mask(const std::vector<MODULE_VAR*>& element_vars) {
    masked.clear();
    auto add = [&](const MODULE_VAR* v) {
      const auto* b = reinterpret_cast<const std::uint8_t*>(v);
      masked.emplace_back(b, b + sizeof(MODULE_VAR));
    };
    for (const MODULE_VAR* v : element_vars) add(v);
    for (const MODULE_VAR* v : session->looked_up) add(v);
    std::sort(masked.begin(), masked.end());
  }

  // Mixes each unmasked byte into a running hash, so equal memory gives equal digests. Without
  // spans the result is a constant 0: every state then looks unchanged, and all answers are
  // compared.
  std::uint64_t digest() const {
    if (!spans) return 0;
    std::uint64_t h = 1469598103934665603ull;
    for (const MemorySpan& s : spans()) {
      // Starts over for each span, since the spans need not come in address order.
      auto m = masked.begin();
      for (std::size_t i = 0; i < s.size; ++i) {
        const std::uint8_t* at = s.data + i;
        while (m != masked.end() && m->second <= at) ++m;
        // Ranges include their first byte and exclude their end. With a record at 100 to 124, byte
        // 99 is hashed, 100 to 123 are skipped, and 124 is hashed again unless another record
        // starts there.
        if (m != masked.end() && m->first <= at) continue;
        h = (h ^ *at) * 1099511628211ull;
      }
    }
    return h;
  }
};

// One call's result. The value is kept as bits, so a NaN equals the same NaN and 0.0 differs from
// -0.0. Equality covers the value and the events but not state_before, which only tells the second
// pass whether a comparison is fair.
struct Answer {
  std::uint64_t bits = 0;
  std::vector<SentEvent> events;
  std::uint64_t state_before = 0;
  bool operator==(const Answer& o) const { return bits == o.bits && events == o.events; }
};

struct Sweep {
  Placement* placement;
  HostSession& session;
  StateProbe probe;
  std::vector<Callback> callbacks;
  std::vector<MODULE_VAR*> element_vars;
  std::uint64_t calls = 0;
  std::vector<std::string> mismatches;
  std::size_t mismatch_count = 0;

  // The pre-update stage is served before the variables are refreshed, and both come before the
  // value callbacks are called for a setting.
  void refresh() {
    serve_stage(*placement, PANEL_SERVICE_PRE_UPDATE);
    refresh_variables(*placement);
  }

  // Makes one counted call and picks out the events it sent. The session's log keeps growing, so
  // the call's own events are those past the old length: with 5 in the log before and 7 after,
  // entries 5 and 6 are copied.
  Answer call(Callback& c) {
    Answer a;
    const std::size_t before = session.events.sent.size();
    const double value = call_value_callback(*placement, c);
    ++calls;
    a.bits = std::bit_cast<std::uint64_t>(value);
    a.events.assign(session.events.sent.begin() + static_cast<std::ptrdiff_t>(before),
                    session.events.sent.end());
    for (const SentEvent& e : a.events) c.events.insert(e.id);
    return a;
  }

  void mismatch(const std::string& text) {
    // Every mismatch is counted, but only the first three are kept as text, which keeps the report
    // short.
    if (++mismatch_count <= 3) mismatches.push_back(text);
  }

  // Calls every callback twice in a row; returns the first answers.
  std::vector<Answer> call_all(const std::string& setting) {
    std::vector<Answer> first;
    for (Callback& c : callbacks) {
      // The digests are taken before the first call and between the two, so a difference is the
      // first call's doing. Such a callback may rightly answer differently the second time, so its
      // answers are not compared.
      const std::uint64_t s0 = probe.digest();
      Answer a1 = call(c);
      const std::uint64_t s1 = probe.digest();
      Answer a2 = call(c);
      // Set only after both calls, and not part of the equality test. The second pass compares
      // this digest with its own.
      a1.state_before = s0;
      if (s1 != s0) {
        c.writes_state = true;
      } else if (!(a1 == a2)) {
        mismatch(std::string(c.axis) + "value callback of " + c.what + " at " + setting +
                 ": answered " + value_text(std::bit_cast<double>(a1.bits)) + " (" +
                 events_text(a1.events) + "), then " + value_text(std::bit_cast<double>(a2.bits)) +
                 " (" + events_text(a2.events) + ")");
      }
      first.push_back(std::move(a1));
    }
    return first;
  }
};

// One state of the simulator to call the callbacks under. In a sweep of one token, own_token names
// it; 0 means that several tokens, or none, were set.
struct Setting {
  std::map<std::uint32_t, double> values;  // every other token reads 0
  std::int32_t result = 0;                 // what trigger_key_event answers
  std::uint32_t own_token = 0;             // a sweep of one token: which
  // Describes the setting for messages: token 12 at 0.5 with result 0 reads "12=0.5, event result
  // 0".
  std::string text() const {
    std::vector<std::string> set;
    for (const auto& [token, v] : values)
      set.push_back(std::to_string(token) + "=" + value_text(v));
    return (set.empty() ? "every token 0" : join(set, " ")) + ", event result " +
           std::to_string(result);
  }
};

// The gauge's value callbacks, and in `vars` every element variable the host refreshes.
std::vector<Callback> callbacks_of(LoadedGauge& g, std::vector<MODULE_VAR*>& vars) {
  // Variables are appended to vars, which is not cleared first, so the caller passes an empty
  // list.
  std::vector<Callback> out;
  for (ELEMENT_HEADER* e : g.chain.elements) {
    for (MODULE_VAR* v : element_variables(*e)) vars.push_back(v);
  }
  for (const ValueCallback& v : value_callbacks(g.chain.elements)) {
    Callback c;
    // Assigns only the base part, so the sweep's own fields keep their starting values.
    static_cast<ValueCallback&>(c) = v;
    c.what = describe_element(v.element + 1, *g.chain.elements[v.element]);
    out.push_back(std::move(c));
  }
  return out;
}

// Says in words how far a callback's answers could be judged. It reads what the whole sweep
// gathered, so it is called after both passes.
std::string judgement(const Callback& c, bool probe_available) {
  std::string s = c.axis + std::string(c.what) + ": ";
  if (c.writes_state) {
    s += "writes module state on its calls, repeats not compared";
  } else {
    s += probe_available ? "writes no module state, answers compared"
                         : "module state not observable, answers compared";
  }
  if (!c.events.empty()) {
    s += ", sends events (";
    bool first = true;
    for (std::uint32_t id : c.events) {
      s += first ? "" : " ";
      s += std::to_string(id);
      first = false;
    }
    s += ") compared with its answers";
  }
  // Without a token of its own the callback never gets an entry in own_token_answers, so this case
  // is told apart first.
  if (c.own->id == 0) {
    s += ", its variable names no token";
  } else if (c.own_token_answers.size() == 1) {
    s += ", does not follow its token " + std::to_string(c.own->id) +
         " (reads module state or nothing)";
  }
  return s;
}

}  // namespace

void value_checks(const Platform& platform, const std::string& path,
                  const BehaviourOptions& options, CheckReport& report) {
  // Mixing a constant into the seed gives these checks a random stream of their own, which the
  // same seed brings back.
  std::mt19937_64 rng(options.seed ^ 0x76616c756573ull);  // "values"
  std::optional<GaugeUnderTest> under_test;
  if (!open_for_checks(under_test, platform, path, report, checks::values_no_fault,
                       checks::values_repeatable))
    return;
  LoadedGauge& gauge = under_test->gauge;
  HostSession& session = under_test->session;
  Placement& placement = under_test->placement;
  Sweep sweep{&placement, session, {}, {}, {}, 0, {}, 0};
  sweep.callbacks = callbacks_of(gauge, sweep.element_vars);
  // With nothing to call, both checks are skipped before the module is connected.
  if (sweep.callbacks.empty()) {
    report.add(checks::values_no_fault, Verdict::skip, "no element has a value callback");
    report.add(checks::values_repeatable, Verdict::skip, "no value callback");
    return;
  }
  if (gauge.file.writable_memory) sweep.probe.spans = gauge.file.writable_memory;
  sweep.probe.session = &session;

  std::string fault;
  // Names the point reached, for the text of a fault. It changes with each setting.
  std::string at = "the first frame";
  std::vector<Setting> settings;
  std::vector<std::uint32_t> tokens;
  std::vector<std::vector<Answer>> first_answers;
  try {
    // The gauge is connected, begun and refreshed once before tokens are collected, so that
    // variables looked up by then are known too.
    under_test->connect();
    begin_life(placement);
    sweep.refresh();
    sweep.probe.mask(sweep.element_vars);
    // A set, so a token used by several elements is swept once. Its ascending order also fixes
    // which random values go to which token, whatever order the variables were found in.
    std::set<std::uint32_t> seen;
    for (MODULE_VAR* v : sweep.element_vars) {
      if (v->id != 0) seen.insert(v->id);
    }
    for (MODULE_VAR* v : session.looked_up) {
      if (v->id != 0) seen.insert(v->id);
    }
    tokens.assign(seen.begin(), seen.end());

    // Each token is varied alone, through the 33 special values and then random_values random
    // ones. With 2 tokens, 10 random values and 20 random settings there are 2 * 43 + 20 = 106
    // settings, run twice.
    for (std::uint32_t token : tokens) {
      for (double v : special_values)
        settings.push_back({{{token, v}}, random_event_result(rng), token});
      for (int i = 0; i < options.random_values; ++i) {
        settings.push_back({{{token, random_value(rng)}}, random_event_result(rng), token});
      }
    }
    // Here all tokens change together, which reaches combinations that the sweeps of one token
    // cannot. own_token stays 0.
    for (int i = 0; i < options.random_settings; ++i) {
      Setting s;
      for (std::uint32_t token : tokens) s.values[token] = random_value(rng);
      s.result = random_event_result(rng);
      settings.push_back(std::move(s));
    }
    // Makes sure that a gauge without tokens is still called at least once, with event result 0.
    if (tokens.empty()) settings.push_back({});

    // Puts a setting in place. The text is stored before the refresh, so a fault raised there is
    // reported under the right setting. The mask is rebuilt after it, since the module may have
    // looked up more variables by then.
    auto apply = [&](const Setting& s) {
      session.variables.assign(s.values);
      // A fresh script, so nothing of the last setting's event results carries over.
      session.results = EventScript{};
      session.results.default_result = s.result;
      at = s.text();
      sweep.refresh();
      sweep.probe.mask(sweep.element_vars);
    };
    for (const Setting& s : settings) {
      apply(s);
      std::vector<Answer> answers = sweep.call_all(at);
      for (std::size_t c = 0; c < sweep.callbacks.size(); ++c) {
        Callback& cb = sweep.callbacks[c];
        // Only sweeps of the callback's own token count. In the random settings other tokens move
        // too, and a changed answer would not show which one it follows.
        if (s.own_token != 0 && s.own_token == cb.own->id)
          cb.own_token_answers.insert(answers[c].bits);
      }
      // One row per setting and one entry per callback, in the same order as both lists, which the
      // second pass relies on when it indexes them.
      first_answers.push_back(std::move(answers));
      serve_stage(placement, PANEL_SERVICE_PRE_DRAW);
    }
    // The same settings again, later: where the module's state is what it was, so is the answer.
    for (std::size_t i = 0; i < settings.size(); ++i) {
      apply(settings[i]);
      for (std::size_t c = 0; c < sweep.callbacks.size(); ++c) {
        Callback& cb = sweep.callbacks[c];
        // Taken just before the call, as state_before was in the first pass, so the two digests
        // describe the same moment.
        const std::uint64_t state = sweep.probe.digest();
        Answer again = sweep.call(cb);
        const Answer& before = first_answers[i][c];
        // A difference counts only if the callback was never seen to write state and the memory is
        // as it was the first time. Without a probe both digests are 0, so the answers are
        // compared whatever the state.
        if (cb.writes_state || state != before.state_before || again == before) continue;
        sweep.mismatch(std::string(cb.axis) + "value callback of " + cb.what + " at " + at +
                       ": answered " + value_text(std::bit_cast<double>(before.bits)) + " (" +
                       events_text(before.events) + ") the first time, " +
                       value_text(std::bit_cast<double>(again.bits)) + " (" +
                       events_text(again.events) + ") later, with the same module state");
      }
      serve_stage(placement, PANEL_SERVICE_PRE_DRAW);
    }
    // Reached only when no call failed. After a fault control leaves the block before this, so the
    // module is neither ended nor disconnected.
    end_life(placement);
    under_test->disconnect();
  } catch (const HostError& e) {
    fault = std::string(e.what()) + ", at " + at;
  } catch (const std::exception& e) {
    fault = "threw an exception (" + std::string(e.what()) + "), at " + at;
  }

  std::vector<std::string> token_names;
  for (std::uint32_t t : tokens) token_names.push_back(std::to_string(t));
  const std::string token_list = join(token_names, ", ");
  // Recorded before the fault is looked at, so a sweep that stopped early still shows how many
  // calls it completed.
  report.figure("values.calls", sweep.calls);
  report.figure("values.settings", settings.size() * 2);
  if (!fault.empty()) {
    // The seed is given so that the same settings can be generated again in the same order.
    report.add(checks::values_no_fault, Verdict::fail,
               fault + " (replay with --seed " + std::to_string(options.seed) + ")");
    report.add(checks::values_repeatable, Verdict::skip, "stopped by the fault");
    return;
  }
  report.add(checks::values_no_fault, Verdict::pass,
             std::to_string(sweep.callbacks.size()) + " callbacks, tokens " +
                 (token_list.empty() ? "none" : token_list) + ", " +
                 std::to_string(settings.size() * 2) + " settings, " + std::to_string(sweep.calls) +
                 " calls");
  std::string judged;
  for (const Callback& c : sweep.callbacks) {
    judged += judged.empty() ? "" : "; ";
    judged += judgement(c, sweep.probe.available());
  }
  // The count covers all mismatches and may be larger than the number of texts that follow, as at
  // most three were kept.
  if (sweep.mismatch_count > 0) {
    std::string found;
    for (const std::string& m : sweep.mismatches) {
      found += found.empty() ? "" : "; ";
      found += m;
    }
    report.add(checks::values_repeatable, Verdict::fail,
               std::to_string(sweep.mismatch_count) + " answers differ: " + found +
                   " (replay with --seed " + std::to_string(options.seed) + "); judged: " + judged);
    return;
  }
  // The judgement is given on a pass too, since a callback that writes state passes without its
  // repeats being compared.
  report.add(checks::values_repeatable, Verdict::pass, "judged: " + judged);
}

}  // namespace host
