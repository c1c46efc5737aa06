// The scenario language of `panel_host run`: one command per line, '#' starts a comment.
//
//   set TOKEN=VALUE ...          variables the simulator reports from now on
//   step [N]                     N frames (default 1); a held repeating rectangle ticks first
//   press X Y | release          left button down at (X, Y) of the gauge, and up
//   click X Y                    press and release
//   result EVENT|any R           trigger_key_event answers R for the event (or every event)
//   queue EVENT R ...            one-shot answers for the event, used up in order first
//   respond EVENT TOKEN+=D|TOKEN=V ...|none  what the simulator does when it takes the event
//   expect events [EVENT=VALUE ...]   exactly these were sent since the last `expect events`
//   expect frame ELEMENT N|none  the icon shows frame N, or nothing
//   expect offset ELEMENT DX DY|none  the slider's offset, or that it draws nothing
//   expect pixel X Y RRGGBB|none the colour drawn at (X, Y), or that nothing was
//   expect cursor X Y NAME       none, uparrow, downarrow, hand, or a number
//   save FILE.png [ZOOM]         the last frame as a PNG
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "frame/host_interface.h"
#include "host/basics/numbers.h"
#include "host/drawing/image.h"
#include "host/module/event_log.h"
#include "host/module/host_session.h"

namespace host::scenario {

struct Set {
  std::vector<TokenValue> values;
};
struct Step {
  int frames = 1;
};
struct Press {
  PIXPOINT at;
};
struct Release {};
struct Click {
  PIXPOINT at;
};
struct Result {
  std::optional<std::uint32_t> event;  // none: every event
  std::int32_t result = 0;
};
struct Queue {
  std::uint32_t event = 0;
  std::vector<std::int32_t> results;
};
struct Respond {
  std::uint32_t event = 0;
  std::vector<Reaction> reactions;  // empty: the event changes nothing any more
};
struct ExpectEvents {
  std::vector<SentEvent> events;
};
struct ExpectFrame {
  std::size_t element = 0;  // from 1, in chain order
  std::optional<std::uint32_t> frame;
};
struct ExpectOffset {
  std::size_t element = 0;
  std::optional<PIXPOINT> offset;
};
struct ExpectPixel {
  PIXPOINT at;
  Pixel colour = NOTHING;  // NOTHING: nothing drawn there
};
struct ExpectCursor {
  PIXPOINT at;
  std::int32_t cursor = CURSOR_NONE;
};
struct Save {
  std::string path;
  int zoom = 1;
};

using Command = std::variant<Set, Step, Press, Release, Click, Result, Queue, Respond, ExpectEvents,
                             ExpectFrame, ExpectOffset, ExpectPixel, ExpectCursor, Save>;

struct Line {
  int number = 0;
  std::string text;  // as written, without the comment
  Command command;
};

// Every form of a command, in the order `run --help` lists them; the parser takes each command
// by its first word from here.
struct CommandForm {
  const char* key;      // "press", "expect frame"
  const char* form;     // "press X Y"
  const char* meaning;  // one line
  Command (*parse)(const std::vector<std::string>& words);
};
std::span<const CommandForm> command_forms();
// A line per form: the form, then what it means.
std::string command_help();

// Throws HostError "NAME:LINE: what is wrong" at the first line that does not parse.
std::vector<Line> parse(std::string_view text, const std::string& name);

inline constexpr int MAX_STEP = 1'000'000;
inline constexpr int MAX_ZOOM = 64;

}  // namespace host::scenario
