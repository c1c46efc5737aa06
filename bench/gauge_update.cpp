// One gauge, driven the way the host drives it each frame. Built once per shipped gauge as
// gauge_update_<gauge>, linked in at the module's optimisation; and once as gauge_update_shipped,
// a 32-bit program that maps the shipped .gau named first on its command line.
//
//   gauge_update_<gauge> updates N [TOKEN=VALUE]...
//       One full update to warm up, then N in gauge_updates(), then N rounds of the same calls to
//       empty functions in empty_calls(). callgrind counts each function with --toggle-collect.
//   gauge_update_<gauge> surface
//       The tokens the gauge names and the events it sends, every token reading 1 and every click
//       area clicked once in list order.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "bench/module_records.h"
#include "frame/host_interface.h"
#include "frame/record_walk/record_walk.h"

namespace bench {

struct ValueCall {
  PELEMENT_VALUE_CALLBACK callback;
  ELEMENT_HEADER* element;
};

// What one frame calls in the gauge: the service callback at pre-update, every value callback in
// chain order, the service callback at pre-draw.
struct Update {
  PGAUGE_CALLBACK service;
  GAUGEHDR* gauge;
  std::vector<ValueCall> values;
  std::size_t calls() const { return values.size() + 2; }
};

}  // namespace bench

namespace {

using bench::Update;
using bench::ValueCall;

// The host's services. Their instructions are counted too whenever the gauge calls them, so the
// pair that `updates` uses does the least a host can: read the value, accept the event. The pair
// that `surface` uses also records what the gauge asked for.
constexpr std::uint32_t TOKENS = 1024;  // tokens at or past this read 0
constexpr std::size_t LOG = 256;

FLOAT64 values[TOKENS];
std::uint32_t looked_up[LOG];
std::size_t lookups = 0;
std::uint32_t sent[LOG];
std::size_t events = 0;

void GAUGE_CALL lookup_var(MODULE_VAR* var) {
  var->value = var->id < TOKENS ? values[var->id] : 0.0;
}

std::int32_t GAUGE_CALL trigger_key_event(std::uint32_t, std::uint32_t) {
  return 0;
}

void GAUGE_CALL recording_lookup_var(MODULE_VAR* var) {
  looked_up[lookups++ % LOG] = var->id;
  lookup_var(var);
}

std::int32_t GAUGE_CALL recording_trigger_key_event(std::uint32_t event_id, std::uint32_t value) {
  sent[events++ % LOG] = event_id;
  return trigger_key_event(event_id, value);
}

PANELS panels = {trigger_key_event, lookup_var};
PANELS recording_panels = {recording_trigger_key_event, recording_lookup_var};

std::vector<MODULE_VAR*> element_variables(const GAUGEHDR& header) {
  std::vector<MODULE_VAR*> vars;
  for (ELEMENT_HEADER* e : record_walk::chain_of(header)) {
    if (e->element_type == ELEMENT_TYPE_ICON) {
      vars.push_back(&reinterpret_cast<ELEMENT_ICON*>(e)->source_var);
    } else if (e->element_type == ELEMENT_TYPE_SLIDER) {
      vars.push_back(&reinterpret_cast<ELEMENT_SLIDER*>(e)->source_var_x);
      vars.push_back(&reinterpret_cast<ELEMENT_SLIDER*>(e)->source_var_y);
    }
  }
  return vars;
}

// The host's refresh before the value callbacks: not part of the gauge's update.
void refresh(const GAUGEHDR& header) {
  for (MODULE_VAR* var : element_variables(header)) {
    if (var->id != 0) bench::module_imports().panels.panels->lookup_var(var);
  }
}

Update update_of(GAUGEHDR& header) {
  Update u{header.gauge_callback, &header, {}};
  for (ELEMENT_HEADER* e : record_walk::chain_of(header)) {
    if (e->element_type == ELEMENT_TYPE_ICON) {
      u.values.push_back({reinterpret_cast<ELEMENT_ICON*>(e)->value_callback, e});
    } else if (e->element_type == ELEMENT_TYPE_SLIDER) {
      u.values.push_back({reinterpret_cast<ELEMENT_SLIDER*>(e)->value_callback_x, e});
      u.values.push_back({reinterpret_cast<ELEMENT_SLIDER*>(e)->value_callback_y, e});
    }
  }
  return u;
}

[[gnu::always_inline]] inline FLOAT64 run(const Update& u, int n) {
  FLOAT64 sum = 0;
  for (int i = 0; i < n; ++i) {
    u.service(u.gauge, PANEL_SERVICE_PRE_UPDATE, 0);
    for (const ValueCall& c : u.values) sum += c.callback(c.element);
    u.service(u.gauge, PANEL_SERVICE_PRE_DRAW, 0);
  }
  return sum;
}

[[gnu::noinline]] void GAUGE_CALL empty_service(GAUGEHDR*, std::int32_t, std::uintptr_t) {}
[[gnu::noinline]] FLOAT64 GAUGE_CALL empty_value(ELEMENT_HEADER*) {
  return 0;
}

}  // namespace

// The two functions callgrind counts, by name: one loop, the gauge's calls or empty ones.
extern "C" [[gnu::noinline]] FLOAT64 gauge_updates(const Update& u, int n) {
  return run(u, n);
}
extern "C" [[gnu::noinline]] FLOAT64 empty_calls(const Update& u, int n) {
  return run(u, n);
}

namespace {

int updates(int n, const std::vector<std::string>& sets) {
  for (const std::string& set : sets) {
    char* end = nullptr;
    const unsigned long token = std::strtoul(set.c_str(), &end, 10);
    if (*end != '=' || token >= TOKENS) {
      std::fprintf(stderr, "gauge_update: '%s' is not TOKEN=VALUE with a token below %u\n",
                   set.c_str(), TOKENS);
      return 2;
    }
    values[token] = std::strtod(end + 1, nullptr);
  }
  GAUGEHDR& header = *bench::module_linkage().gauge_header_table[0];
  Update gauge = update_of(header);
  Update empty = gauge;
  empty.service = empty_service;
  for (ValueCall& c : empty.values) c.callback = empty_value;

  header.gauge_callback(&header, PANEL_SERVICE_PRE_INITIALIZE, 0);
  refresh(header);
  FLOAT64 sum = run(gauge, 1);
  sum += gauge_updates(gauge, n);
  sum += empty_calls(empty, n);
  header.gauge_callback(&header, PANEL_SERVICE_PRE_KILL, 0);
  std::printf("%s: %d updates of %zu calls (checksum %g)\n", header.gauge_name, n, gauge.calls(),
              sum);
  return 0;
}

void print_sorted(const char* label, const std::set<std::uint32_t>& numbers) {
  std::printf("%s", label);
  for (std::uint32_t n : numbers) std::printf(" %u", n);
  std::printf("\n");
}

int surface() {
  bench::module_imports().panels.panels = &recording_panels;
  for (FLOAT64& v : values) v = 1;
  GAUGEHDR& header = *bench::module_linkage().gauge_header_table[0];
  header.gauge_callback(&header, PANEL_SERVICE_PRE_INITIALIZE, 0);
  refresh(header);
  run(update_of(header), 1);
  for (MOUSERECT* r = header.mouse_rect; r->rect_type != MOUSE_RECT_EOL; ++r) {
    if (r->rect_type != MOUSE_RECT_CHILD) continue;
    PIXPOINT at = {r->relative_box.x, r->relative_box.y};
    r->mouse_function(&at, MOUSE_LEFTSINGLE);
  }
  header.gauge_callback(&header, PANEL_SERVICE_PRE_KILL, 0);
  if (lookups > LOG || events > LOG) {
    std::fprintf(stderr, "gauge_update: more than %zu lookups or events; raise LOG\n", LOG);
    return 1;
  }
  std::set<std::uint32_t> tokens(looked_up, looked_up + lookups);
  tokens.erase(0);
  print_sorted("tokens", tokens);
  print_sorted("events", std::set<std::uint32_t>(sent, sent + events));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!bench::open_module(argc, argv)) return 2;
  bench::module_imports().panels.panels =
      &panels;  // the module's own start, before any call into it
  if (argc >= 3 && std::strcmp(argv[1], "updates") == 0) {
    return updates(std::max(1, std::atoi(argv[2])), {argv + 3, argv + argc});
  }
  if (argc == 2 && std::strcmp(argv[1], "surface") == 0) return surface();
  std::fprintf(stderr, "usage: gauge_update updates N [TOKEN=VALUE]... | gauge_update surface\n");
  return 2;
}
