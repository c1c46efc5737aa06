/*
 * Turns the program's arguments into one command and an exit code. A table of commands, each with
 * its help, accepted options, file count and function, is built once and serves the overview, the
 * lookup and the parsing alike. A run looks up the first argument, parses the rest against that
 * command's entry, sets the time limit and calls its function. Whatever that throws is caught at
 * this level, printed as one line and turned into exit code 1 or 2, so the commands need no error
 * printing of their own.
 */
#include "host/cli/cli.h"

#include <iterator>
#include <new>

#include "host/check/check_parts.h"
#include "host/cli/commands.h"
#include "host/scenarios/scenario.h"
#include "project_version.h"

namespace host::cli {
namespace {

// The commands of the overview; the parts' hidden ones follow them.
const Command shown[] = {
    {"info",
     "show a module's linkage, header, elements, mouse list and bitmaps",
     "usage: panel_host info MODULE.gau\n"
     "Shows the module's Linkage, its gauge header, the element chain in drawing order (kind,\n"
     "resource id, position, flags, tokens, frames), the mouse rectangles and which bitmaps\n"
     "were found, are missing or do not decode. Reads the module from its file with the host's "
     "own\n"
     "PE reader instead of loading it, so that none of its code runs.\n",
     {},
     1,
     info},
    {"render",
     "draw one frame of a gauge to a PNG",
     "usage: panel_host render MODULE.gau [--set TOKEN=VALUE]... [--frames N] [--zoom N]\n"
     "                         [--time-limit S] -o OUT.png\n"
     "  --set TOKEN=VALUE  the simulator variable's value (repeatable; unset tokens read 0)\n"
     "  --frames N         frames to run before drawing (default 1)\n"
     "  --zoom N           scale the picture by N, nearest neighbour (default 1)\n"
     "  --time-limit S     the longest one call into the module may take, in seconds\n"
     "                     (default " +
         std::to_string(DEFAULT_CALL_SECONDS) +
         ")\n"
         "  -o OUT.png         where to write; what no element drew is transparent\n",
     {"--set", "--frames", "--zoom", "--time-limit", "-o"},
     1,
     render},
    {"run",
     "drive a gauge through a scenario and check what it shows and sends",
     "usage: panel_host run MODULE.gau SCENARIO [--set TOKEN=VALUE]... [--time-limit S]\n"
     "One command per line, '#' starts a comment:\n" +
         scenario::command_help() +
         "A failed expectation is reported with its line and the run exits 1.\n"
         "  --time-limit S  the longest one call into the module may take, in seconds (default " +
         std::to_string(DEFAULT_CALL_SECONDS) + ")\n",
     {"--set", "--time-limit"},
     2,
     run_scenario},
    {"panel",
     "draw a panel file's gauges on one canvas",
     "usage: panel_host panel PANEL.cfg [--set TOKEN=VALUE]... [--click X,Y]... [--window NAME]\n"
     "                        [--every-window] [--gauges DIR]... [--frames N] [--zoom N]\n"
     "                        [--strict] [--time-limit S] -o OUT.png\n"
     "Reads a [WindowNN] section (the first, or --window NAME): size_mm=W,H sets the canvas,\n"
     "file=BACKGROUND.bmp is drawn stretched to it, and each gaugeNN=module!gauge, x, y[, w[, h]]\n"
     "places a gauge, scaled nearest neighbour to w x h (h from the gauge's aspect when only w\n"
     "is given), at most 256 a window. Modules are MODULE.gau beside the panel file (or in a\n"
     "folder under it), else in the first --gauges folder that has one; names are compared\n"
     "without case, as Windows does, and two files differing only in case are refused.\n"
     "Notes (printed together, each with its line; the rest is drawn, exit 0):\n"
     "  a gauge that cannot run here (its module missing, refused by the loader, holding no\n"
     "  such gauge, or named outside the panel's folders: absolute, drive, UNC, '..') is drawn\n"
     "  as a hatched placeholder labelled module!gauge, 64 x 64 where the line gives no size;\n"
     "  a gauge wholly off its window; a background missing or undecodable (plain dark grey\n"
     "  is drawn instead); keys of a window this host does not draw; a gaugeNN given again\n"
     "  (the first is drawn); a line that does not parse; gauges past 256.\n"
     "Errors (nothing is written, exit 1): the file cannot be read, it has no [WindowNN] (or\n"
     "none named by --window), a section header without its ']', a window without a size.\n"
     "  --window NAME   the window to draw, its name without regard to case\n"
     "  --every-window  every window, each to OUT_WindowNN.png beside OUT.png\n"
     "  --gauges DIR    another folder of modules (repeatable, searched in order)\n"
     "  --click X,Y     after the frames, a left click at a point of the panel (repeatable), on\n"
     "                  the gauge drawn there; one more frame then shows what the clicks did\n"
     "  --strict        every note is an error: exit 1 naming the first, nothing written\n"
     "  --time-limit S  the longest one call into a module may take, in seconds (default " +
         std::to_string(DEFAULT_CALL_SECONDS) + ")\n",
     {"--set", "--click", "--window", "--every-window", "--gauges", "--frames", "--zoom",
      "--strict", "--time-limit", "-o"},
     1,
     panel},
    {"check",
     "validate a module: structure, records, values, clicks, lifecycle, safe loading",
     "usage: panel_host check MODULE.gau [--json] [--level L] [--seed N] [--rounds N] [--frames "
     "N]\n"
     "                        [--time-limit S]\n"
     "       panel_host check --list\n"
     "Tries to break the module, as a plug-in validator does, and names every check with pass,\n"
     "info, warn, fail or skip and the reason:\n"
     "  structure  the PE file: x86, export name, exactly Linkage @1 and ImportTable @2,\n"
     "             system imports only, a version resource; a file that fails the reader or is\n"
     "             not an x86 DLL is never loaded\n"
     "  records    Linkage, ImportTable, the header, the element chain, the mouse list, bitmaps\n"
     "  values     every value callback with NaN, infinities, denormals, zeros, huge, negative\n"
     "             and random values on every token: no fault, the same answer on repeats\n"
     "  clicks     random presses, holds and releases with random event results: no fault, 0\n"
     "  lifecycle  load, place twice, run, kill, unload, N times (--rounds, default " +
         std::to_string(STANDARD_LEVEL.rounds) +
         "):\n"
         "             PanelTone released, no growth of handles or memory\n"
         "  loading    a PanelTone planted in the current directory is never loaded; one beside\n"
         "             the program is (run in a copy of panel_host in a temporary folder)\n"
         "Each part that calls the module runs in a copy of panel_host of its own, which answers "
         "in a\n"
         "file of check's choosing, not on its output: a check it did not answer fails with why.\n"
         "  --json          the report as one JSON object\n"
         "  --list          each check (its name, its part and what passing means), then the "
         "levels\n"
         "  --level L       " +
         level_choices() +
         ": how many values, clicks and rounds\n"
         "  --seed N        the seed of the random parts (printed in every report), to replay one\n"
         "  --rounds N      lifecycle rounds (default: the level's)\n"
         "  --frames N      frames per placement and lifecycle round (default 3)\n"
         "  --time-limit S  the longest one call into the module may take, in seconds (default " +
         std::to_string(DEFAULT_CALL_SECONDS) +
         ")\n"
         "Exit status: 0 when no check fails, 1 when any does, 2 for a command line that cannot "
         "be\n"
         "understood.\n",
     {"--json", "--list", "--level", "--seed", "--rounds", "--frames", "--time-limit"},
     1,
     check},
};

// Starts from the shown commands and appends one entry for each part that has a function to run,
// so a new part of that sort becomes a command without any change here.
std::vector<Command> make_commands() {
  std::vector<Command> list(std::begin(shown), std::end(shown));
  // Each part that calls into the module is a hidden command, which check runs in a child run.
  for (const PartRun& part : parts()) {
    // A part with no function cannot run in this process, so it gets no command; typing its name
    // then ends as an unknown command.
    if (part.run == nullptr) continue;
    // This copy serves only to join the help text. The entry itself stores part.name, because
    // Command keeps its name as a bare pointer: one taken from this local string would dangle as
    // soon as the loop moved on.
    const std::string name = part.name;
    // All the hidden entries share check_part, which finds its part again from the command's name,
    // so that name must stay the one part_named knows. The option list leaves out --json and
    // --list, as a part answers in one fixed line form, and adds --answers for where those lines
    // go. The final true keeps the entry out of the overview.
    list.push_back({part.name,
                    "one part of check, in this process",
                    "usage: panel_host " + name +
                        " MODULE.gau [--answers FILE] [check's options]\n"
                        "Runs check's " +
                        name +
                        " checks in this process and answers them as tab-separated lines, in "
                        "FILE\n"
                        "or on standard output; check runs it in a copy of panel_host.\n",
                    {"--answers", "--level", "--seed", "--rounds", "--frames", "--time-limit"},
                    1,
                    check_part,
                    true});
  }
  return list;
}

const std::vector<Command>& commands() {
  // Built on the first call and kept until the program ends. The list never changes after that, so
  // run can hold a pointer to an entry while the command works.
  static const std::vector<Command> list = make_commands();
  return list;
}

// A message may quote a module's strings or a file's text: its line breaks must not make two
// lines of one error.
std::string one_line(std::string text) {
  // Replaces each character in place, so the length stays the same: "a\r\nb" becomes "a", two
  // spaces and "b".
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// Lists the commands in table order. Hidden ones are left out here although they can still be run
// by name.
void overview(std::ostream& out) {
  out << "usage: panel_host COMMAND ARGS... (panel_host COMMAND --help for each)\n"
         "Loads gauge modules (.gau), drives them as the simulator's panel system does, draws\n"
         "them and clicks them.\n";
  for (const Command& c : commands()) {
    if (!c.hidden) out << "  " << c.name << "\t" << c.summary << "\n";
  }
  out << "info reads a module from its file and runs none of its code; render, run, panel and\n"
         "check load it, so its start-up code and its callbacks run in this process.\n"
         "panel_host --version prints the version.\n";
}

}  // namespace

// The order of the tests matters: an empty command line, then the words that need no command, then
// the lookup, and only then the parsing. Results go to `out` and errors to `err`, so output sent
// to a file stays free of messages. Mistakes in the command line return 2, while failures met
// during the work return 1.
int run(const std::vector<std::string>& args, const Platform& platform, std::ostream& out,
        std::ostream& err) {
  // Must come before the first use of args[0], which does not exist in an empty list.
  if (args.empty()) {
    err << "panel_host: no command; commands are info, render, run, panel, check (see panel_host "
           "--help)\n";
    return 2;
  }
  // Recognised only as the first word. In "render --help" the first word is render, so the option
  // goes through parse_options and prints that command's help instead.
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    overview(out);
    return 0;
  }
  if (args[0] == "--version") {
    out << "panel_host " << PROJECT_VERSION << "\n";
    return 0;
  }
  const Command* command = nullptr;
  // Hidden commands are searched too, which is how a copy of the program started with a part's
  // name, such as records, finds its entry. The messages for a missing or unknown command name
  // only the shown ones.
  for (const Command& c : commands()) {
    if (args[0] == c.name) command = &c;
  }
  if (command == nullptr) {
    err << "panel_host: unknown command '" << args[0]
        << "'; commands are info, render, run, panel, check (see panel_host --help)\n";
    return 2;
  }
  // What an unforeseen failure names: the module or panel once the arguments are read.
  std::string input = args[0];
  // `input` is declared outside the try block because the handlers below read it.
  try {
    // The first argument is the command's name and is left out: "render a.gau -o b.png" hands over
    // the last three words. The entry's own options and file count go with them, so one parser
    // serves every command.
    const Options options = parse_options(command->name, {args.begin() + 1, args.end()},
                                          command->options, command->files);
    // From here a failure names the file. If parsing throws, or no file was given, `input` is
    // still the command's name. For commands with two files, such as run, it is the first, the
    // module.
    if (!options.positional.empty()) input = options.positional.front();
    // Tested before the limit is set and the command is called, so asking for help opens no
    // module.
    if (options.help) {
      out << command->help;
      return 0;
    }
    // Every command that calls into a module holds each call to the limit.
    if (platform.shield.limit)
      platform.shield.limit(static_cast<unsigned>(options.time_limit) * 1000);
    // The command's own return value is the exit code, which lets check or run report a failed
    // check or expectation as 1 without throwing.
    return command->run(options, platform, out);
  } catch (const UsageError& e) {
    // No colon follows panel_host here, unlike in the other handlers, so the message itself has to
    // lead on from the program's name.
    err << "panel_host " << one_line(e.what()) << "\n";
    return 2;
  } catch (const HostError& e) {
    // Printed without `input`, since a HostError such as those from info already opens with the
    // module's path and would name it twice.
    err << "panel_host: " << one_line(e.what()) << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    // This handler must stay above the one for std::exception, from which bad_alloc derives; below
    // it, it would never be reached. The text is fixed because bad_alloc's own message says
    // nothing of the cause. The path goes through one_line as well, since a file name can hold a
    // line break on some systems.
    err << "panel_host: " << one_line(input)
        << ": out of memory; is a bitmap or the panel very large?\n";
    return 1;
  } catch (const std::exception& e) {
    // The input and the message are joined before the line breaks are replaced, so neither can
    // split the error.
    err << "panel_host: " << one_line(input + ": " + e.what()) << "\n";
    return 1;
  }
}

}  // namespace host::cli
