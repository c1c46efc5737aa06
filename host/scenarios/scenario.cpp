/*
 * Turns scenario text into typed commands without running them. parse cuts the text into lines and
 * words, command looks the first word up in the forms table, and that row's parser checks the word
 * count and converts the arguments or throws Bad. parse turns Bad into a HostError, so the first
 * faulty line ends the whole parse. The same table feeds the help text and the unknown-command
 * message, so a new command needs a row there as well as a type in the Command variant.
 */
#include "host/scenarios/scenario.h"

#include <sstream>

#include "host/basics/error.h"
#include "host/basics/text.h"
#include "host/module/records.h"

namespace host::scenario {
namespace {

// Thrown by the line parsers; parse() adds the file and line.
struct Bad {
  std::string why;
};

// Splits at runs of white space with no quoting, so no argument can contain a space; a blank line
// gives an empty vector.
std::vector<std::string> words_of(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Both bounds are inclusive, and the casts that follow a call rely on them: lo and hi fit the
// target type, except for event values, whose negatives wrap.
long long integer(const std::string& w, const char* what, long long lo, long long hi) {
  const std::optional<long long> v = parse_integer(w);
  if (!v) throw Bad{"'" + w + "' is not a whole number (" + what + ")"};
  if (*v < lo || *v > hi) {
    throw Bad{std::string(what) + " " + w + " is out of range (" + std::to_string(lo) + " to " +
              std::to_string(hi) + ")"};
  }
  return *v;
}

std::int32_t coordinate(const std::string& w) {
  return static_cast<std::int32_t>(integer(w, "coordinate", INT32_MIN, INT32_MAX));
}

// Reads w[at] and w[at + 1] unchecked, so the caller must settle the word count first, as need
// does.
PIXPOINT point(const std::vector<std::string>& w, std::size_t at) {
  return {coordinate(w[at]), coordinate(w[at + 1])};
}

std::uint32_t event_id(const std::string& w) {
  const std::optional<std::uint32_t> v = parse_token(w);
  if (!v) throw Bad{"'" + w + "' is not an event number"};
  return *v;
}

std::int32_t result_value(const std::string& w) {
  return static_cast<std::int32_t>(integer(w, "result", INT32_MIN, INT32_MAX));
}

// The count includes the command word itself: press X Y is 3.
void need(const std::vector<std::string>& w, std::size_t count, const char* usage) {
  if (w.size() != count) throw Bad{std::string("expected: ") + usage};
}

// Takes exactly six digits without a prefix; the 0x added here makes them read as hexadecimal. The
// top byte is set to FF, so ff8000 becomes 0xFFFF8000.
Pixel colour(const std::string& w) {
  const std::optional<long long> v = parse_integer("0x" + w);
  if (w.size() != 6 || !v) throw Bad{"'" + w + "' is not a colour (RRGGBB, or none)"};
  return 0xFF000000u | static_cast<Pixel>(*v);
}

// Names are tried first, then a number, so a cursor without a name here can still be expected.
std::int32_t cursor(const std::string& w) {
  for (std::int32_t c : {CURSOR_NONE, CURSOR_UPARROW, CURSOR_DOWNARROW, CURSOR_HAND}) {
    if (w == cursor_name(c)) return c;
  }
  return static_cast<std::int32_t>(integer(w, "cursor", INT32_MIN, INT32_MAX));
}

// One parser serves the five expect rows of the table; the second word picks the kind.
Command expect(const std::vector<std::string>& w) {
  if (w.size() < 2) throw Bad{"expected: expect events|frame|offset|pixel|cursor ..."};
  const std::string& what = w[1];
  if (what == "events") {
    ExpectEvents e;
    // With no pairs the list stays empty, which expects that nothing was sent.
    for (std::size_t i = 2; i < w.size(); ++i) {
      const std::size_t eq = w[i].find('=');
      if (eq == std::string::npos) throw Bad{"'" + w[i] + "' is not EVENT=VALUE"};
      // The range spans signed and unsigned 32-bit values, and the cast joins them: -1 and
      // 4294967295 both become 0xFFFFFFFF.
      e.events.push_back({event_id(w[i].substr(0, eq)),
                          static_cast<std::uint32_t>(
                              integer(w[i].substr(eq + 1), "event value", INT32_MIN, UINT32_MAX))});
    }
    return e;
  }
  if (what == "frame") {
    need(w, 4, "expect frame ELEMENT N|none");
    ExpectFrame e{static_cast<std::size_t>(integer(w[2], "element", 1, 1 << 16)), {}};
    if (w[3] != "none") e.frame = static_cast<std::uint32_t>(integer(w[3], "frame", 0, UINT32_MAX));
    return e;
  }
  if (what == "offset") {
    ExpectOffset e;
    // Tested before need, which would refuse this four-word form.
    if (w.size() == 4 && w[3] == "none") {
      e.element = static_cast<std::size_t>(integer(w[2], "element", 1, 1 << 16));
      return e;
    }
    need(w, 5, "expect offset ELEMENT DX DY, or expect offset ELEMENT none");
    e.element = static_cast<std::size_t>(integer(w[2], "element", 1, 1 << 16));
    e.offset = point(w, 3);
    return e;
  }
  if (what == "pixel") {
    need(w, 5, "expect pixel X Y RRGGBB|none");
    return ExpectPixel{point(w, 2), w[4] == "none" ? NOTHING : colour(w[4])};
  }
  if (what == "cursor") {
    need(w, 5, "expect cursor X Y none|uparrow|downarrow|hand|NUMBER");
    return ExpectCursor{point(w, 2), cursor(w[4])};
  }
  throw Bad{"unknown expectation '" + what + "'; expect events, frame, offset, pixel or cursor"};
}

using Words = std::vector<std::string>;

Command set_command(const Words& w) {
  if (w.size() < 2) throw Bad{"expected: set TOKEN=VALUE ..."};
  Set s;
  for (std::size_t i = 1; i < w.size(); ++i) {
    const std::optional<TokenValue> tv = parse_token_value(w[i]);
    if (!tv) throw Bad{"'" + w[i] + "' is not TOKEN=VALUE with numbers"};
    s.values.push_back(*tv);
  }
  return s;
}

Command step_command(const Words& w) {
  if (w.size() > 2) throw Bad{"expected: step [N]"};
  return Step{w.size() == 2 ? static_cast<int>(integer(w[1], "frames", 1, MAX_STEP)) : 1};
}

Command press_command(const Words& w) {
  need(w, 3, "press X Y");
  return Press{point(w, 1)};
}

Command click_command(const Words& w) {
  need(w, 3, "click X Y");
  return Click{point(w, 1)};
}

Command release_command(const Words& w) {
  need(w, 1, "release");
  return Release{};
}

Command result_command(const Words& w) {
  need(w, 3, "result EVENT|any R");
  Result r;
  if (w[1] != "any") r.event = event_id(w[1]);
  r.result = result_value(w[2]);
  return r;
}

Command queue_command(const Words& w) {
  if (w.size() < 3) throw Bad{"expected: queue EVENT R ..."};
  Queue q{event_id(w[1]), {}};
  for (std::size_t i = 2; i < w.size(); ++i) q.results.push_back(result_value(w[i]));
  return q;
}

Command respond_command(const Words& w) {
  if (w.size() < 3)
    throw Bad{"expected: respond EVENT TOKEN+=DELTA|TOKEN=VALUE ..., or respond EVENT none"};
  Respond r{event_id(w[1]), {}};
  // An empty list is how none is passed on; the runner stores it in place of the event's earlier
  // reactions.
  if (w.size() == 3 && w[2] == "none") return r;
  for (std::size_t i = 2; i < w.size(); ++i) {
    const std::size_t plus = w[i].find("+=");
    std::string text = w[i];
    // Dropping the plus turns T+=5 into T=5, so one parser reads both forms; whether to add or set
    // is kept in the reaction's last field.
    if (plus != std::string::npos) text.erase(plus, 1);
    const std::optional<TokenValue> tv = parse_token_value(text);
    if (!tv) throw Bad{"'" + w[i] + "' is not TOKEN+=DELTA or TOKEN=VALUE with numbers"};
    r.reactions.push_back({tv->token, tv->value, plus != std::string::npos});
  }
  return r;
}

Command save_command(const Words& w) {
  if (w.size() != 2 && w.size() != 3) throw Bad{"expected: save FILE.png [ZOOM]"};
  return Save{w[1], w.size() == 3 ? static_cast<int>(integer(w[2], "zoom", 1, MAX_ZOOM)) : 1};
}

// Order matters: help lists the rows as they stand, and rows that share a first word must be
// neighbours, or command_names would list that word twice.
const CommandForm forms[] = {
    {"set", "set TOKEN=VALUE ...", "variables from now on", set_command},
    {"step", "step [N]", "run N frames (default 1)", step_command},
    {"press", "press X Y", "the left button down at a point of the gauge", press_command},
    {"release", "release", "and up", release_command},
    {"click", "click X Y", "press and release, no frame between", click_command},
    {"result", "result EVENT|any R", "what trigger_key_event answers (default 0)", result_command},
    {"queue", "queue EVENT R ...", "one-shot answers, used first, in order", queue_command},
    {"respond", "respond EVENT TOKEN+=D|TOKEN=V ...|none",
     "what the simulator does when it takes the event", respond_command},
    {"expect events", "expect events [EVENT=VALUE ...]",
     "exactly these were sent since the last such line", expect},
    {"expect frame", "expect frame ELEMENT N|none",
     "the icon (numbered as `info` shows) shows frame N", expect},
    {"expect offset", "expect offset ELEMENT DX DY|none", "the slider's offset in pixels", expect},
    {"expect pixel", "expect pixel X Y RRGGBB|none", "the colour drawn at the point", expect},
    {"expect cursor", "expect cursor X Y NAME", "none, uparrow, downarrow, hand or a number",
     expect},
    {"save", "save FILE.png [ZOOM]", "the last frame", save_command},
};

std::string first_word(const char* key) {
  const std::string k = key;
  return k.substr(0, k.find(' '));
}

// "set, step, ...": the first word of each form, once each (the forms of one command are
// neighbours).
std::string command_names() {
  std::vector<std::string> names;
  for (const CommandForm& f : forms) {
    if (names.empty() || names.back() != first_word(f.key)) names.push_back(first_word(f.key));
  }
  return join(names, ", ");
}

// Needs at least one word; parse skips blank lines before calling. The first row with that word
// wins, so every expect line goes through the expect events row, which works because the expect
// rows share one parser.
Command command(const Words& w) {
  for (const CommandForm& f : forms) {
    if (w[0] == first_word(f.key)) return f.parse(w);
  }
  throw Bad{"unknown command '" + w[0] + "'; commands are " + command_names()};
}

}  // namespace

std::span<const CommandForm> command_forms() {
  return forms;
}

std::string command_help() {
  std::string help;
  for (const CommandForm& f : forms) {
    std::string form = f.form;
    // Pads to 40 characters, or to two spaces past a longer form: the 39-character respond form
    // becomes 41.
    form.resize(std::max<std::size_t>(form.size() + 2, 40), ' ');
    help += "  " + form + f.meaning + "\n";
  }
  return help;
}

std::vector<Line> parse(std::string_view text, const std::string& name) {
  std::vector<Line> lines;
  int number = 0;
  std::size_t at = 0;
  // The last line needs no newline: end becomes the text size, at moves one past it, and the loop
  // stops. A trailing newline yields one more empty line, which is skipped.
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // Counted before blank lines and comments are skipped, so messages give the line's place in
    // the text.
    ++number;
    // The cut is made wherever the # stands, even inside a word, so no argument can contain one.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    const std::vector<std::string> words = words_of(line);
    if (words.empty()) continue;
    try {
      // At least one word exists here, so both searches find a character; the \r in the second
      // drops the carriage return of a CRLF line.
      const std::size_t first = line.find_first_not_of(" \t");
      const std::size_t last = line.find_last_not_of(" \t\r");
      lines.push_back({number, std::string(line.substr(first, last - first + 1)), command(words)});
    } catch (const Bad& bad) {
      throw HostError(name + ":" + std::to_string(number) + ": " + bad.why);
    }
  }
  return lines;
}

}  // namespace host::scenario
