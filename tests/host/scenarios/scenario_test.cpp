// The scenario language: what each line means, and the line number of what does not parse.
#include "host/scenarios/scenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "host/basics/error.h"

namespace {

namespace sc = host::scenario;

TEST(Scenario, ReadsEveryCommandSkippingCommentsAndBlankLines) {
  const std::vector<sc::Line> lines = sc::parse(
      "# a comment line\n"
      "set 128=16384 11=-0.5 0x20=nan\n"
      "\n"
      "step\n"
      "step 3   # trailing comment\n"
      "press 130 -150\n"
      "release\r\n"
      "click 1 2\n"
      "result 65964 -1\n"
      "result any 2\n"
      "queue 65964 1 0 1\n"
      "expect events 65964=0 65786=16384\n"
      "expect events\n"
      "expect frame 2 1\n"
      "expect frame 5 none\n"
      "expect offset 3 0 -108\n"
      "expect offset 3 none\n"
      "expect pixel 4 5 ff8000\n"
      "expect pixel 4 5 none\n"
      "expect cursor 1 1 uparrow\n"
      "expect cursor 1 1 7\n"
      "save out.png 4\n",
      "s.txt");
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0].number, 2);
  const auto& set = std::get<sc::Set>(lines[0].command);
  ASSERT_EQ(set.values.size(), 3u);
  EXPECT_EQ(set.values[0].token, 128u);
  EXPECT_EQ(set.values[1].value, -0.5);
  // Tokens may be written in hexadecimal: 0x20 is read as 32.
  EXPECT_EQ(set.values[2].token, 32u);
  // NaN compares unequal even to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(set.values[2].value));
  EXPECT_EQ(std::get<sc::Step>(lines[1].command).frames, 1);
  EXPECT_EQ(std::get<sc::Step>(lines[2].command).frames, 3);
  // The kept text ends before the trailing comment, without the spaces that led up to it.
  EXPECT_EQ(lines[2].text, "step 3");
  EXPECT_EQ(std::get<sc::Press>(lines[3].command).at.y, -150);
  // This line ends in \r\n; the carriage return must not become part of the word, or the command
  // would be unknown.
  EXPECT_TRUE(std::holds_alternative<sc::Release>(lines[4].command));
  EXPECT_EQ(std::get<sc::Click>(lines[5].command).at.x, 1);
  EXPECT_EQ(std::get<sc::Result>(lines[6].command).event, 65964u);
  EXPECT_EQ(std::get<sc::Result>(lines[6].command).result, -1);
  EXPECT_FALSE(std::get<sc::Result>(lines[7].command).event);
  EXPECT_EQ(std::get<sc::Queue>(lines[8].command).results, (std::vector<std::int32_t>{1, 0, 1}));
  EXPECT_EQ(std::get<sc::ExpectEvents>(lines[9].command).events,
            (std::vector<host::SentEvent>{{65964, 0}, {65786, 16384}}));
  // With no pairs after it, `expect events` is a complete command that expects an empty list,
  // whereas `expect frame` with no frame is an error.
  EXPECT_TRUE(std::get<sc::ExpectEvents>(lines[10].command).events.empty());
  EXPECT_EQ(std::get<sc::ExpectFrame>(lines[11].command).frame, 1u);
  EXPECT_FALSE(std::get<sc::ExpectFrame>(lines[12].command).frame);
  EXPECT_EQ(std::get<sc::ExpectOffset>(lines[13].command).offset->y, -108);
  EXPECT_FALSE(std::get<sc::ExpectOffset>(lines[14].command).offset);
  EXPECT_EQ(std::get<sc::ExpectPixel>(lines[15].command).colour, host::rgb(0xff, 0x80, 0));
  // For a pixel, `none` becomes the colour value NOTHING, while for a frame or an offset it leaves
  // the field testing false.
  EXPECT_EQ(std::get<sc::ExpectPixel>(lines[16].command).colour, host::NOTHING);
  // A cursor is given by name or by number; both end up in the same field.
  EXPECT_EQ(std::get<sc::ExpectCursor>(lines[17].command).cursor, CURSOR_UPARROW);
  EXPECT_EQ(std::get<sc::ExpectCursor>(lines[18].command).cursor, 7);
  EXPECT_EQ(std::get<sc::Save>(lines[19].command).zoom, 4);
}

TEST(Scenario, ReadsWhatTheSimulatorDoesWithAnEvent) {
  struct Case {
    const char* text;
    std::uint32_t event;
    std::vector<host::Reaction> reactions;
  };
  // The last field of a reaction is true for `+=`, which adds to the token, and false for `=`,
  // which sets it. 0x101AC is 65964 in hexadecimal, and `none` gives an empty list.
  const Case cases[] = {
      {"respond 65964 128+=2048", 65964, {{128, 2048, true}}},
      {"respond 0x101AC 128=0 163+=-0.5", 65964, {{128, 0, false}, {163, -0.5, true}}},
      {"respond 65964 none", 65964, {}},
  };
  for (const Case& c : cases) {
    const std::vector<sc::Line> lines = sc::parse(c.text, "s.txt");
    ASSERT_EQ(lines.size(), 1u);
    const auto& respond = std::get<sc::Respond>(lines[0].command);
    EXPECT_EQ(respond.event, c.event) << c.text;
    EXPECT_EQ(respond.reactions, c.reactions) << c.text;
  }
}

struct BadLine {
  const char* text;
  const char* message;  // after "s.txt:2: "
};

TEST(Scenario, NamesTheLineAndTheProblemOfWhatDoesNotParse) {
  // Each message is only a part of the full one, so the wording around it may change. Numbers fail
  // in two ways: `two` is no whole number, while 0 frames or 99999999999, too big for 32 bits, are
  // read as numbers and reported as out of range with their digits intact.
  const BadLine cases[] = {
      {"prss 1 2", "unknown command 'prss'"},
      {"set 128", "'128' is not TOKEN=VALUE"},
      {"set abc=1", "'abc=1' is not TOKEN=VALUE"},
      {"set 128=fast", "'128=fast' is not TOKEN=VALUE"},
      {"set -1=0", "'-1=0' is not TOKEN=VALUE"},
      {"set", "expected: set TOKEN=VALUE"},
      {"step 0", "frames 0 is out of range"},
      {"step two", "'two' is not a whole number"},
      {"press 1", "expected: press X Y"},
      {"press 1 2.5", "'2.5' is not a whole number"},
      {"press 1 99999999999", "coordinate 99999999999 is out of range"},
      {"release now", "expected: release"},
      {"result 65964", "expected: result EVENT|any R"},
      {"result x 1", "'x' is not an event number"},
      {"queue 65964", "expected: queue EVENT R"},
      {"respond 65964", "expected: respond EVENT TOKEN+=DELTA"},
      {"respond x 128=1", "'x' is not an event number"},
      {"respond 65964 128+2", "'128+2' is not TOKEN+=DELTA or TOKEN=VALUE"},
      {"respond 65964 128-=2", "'128-=2' is not TOKEN+=DELTA"},
      {"expect", "expected: expect events|frame"},
      {"expect colour 1 2", "unknown expectation 'colour'"},
      {"expect events 65964", "'65964' is not EVENT=VALUE"},
      {"expect frame 0 1", "element 0 is out of range"},
      {"expect frame 2", "expected: expect frame ELEMENT N|none"},
      {"expect offset 3 1", "expected: expect offset ELEMENT DX DY"},
      {"expect pixel 1 2 red", "'red' is not a colour"},
      {"expect pixel 1 2 fff", "'fff' is not a colour"},
      {"expect cursor 1 2 arrow", "'arrow' is not a whole number (cursor)"},
      {"save", "expected: save FILE.png [ZOOM]"},
      {"save a.png 65", "zoom 65 is out of range"},
  };
  for (const BadLine& c : cases) {
    try {
      sc::parse(std::string("step\n") + c.text + "\nstep\n", "s.txt");
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << c.text << " parsed";
    } catch (const host::HostError& e) {
      const std::string message = e.what();
      EXPECT_TRUE(message.starts_with("s.txt:2: ")) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << c.text << " -> " << message;
    }
  }
}

// host/GUIDE.md's table of the language names the commands the parser takes, and no others.
TEST(Scenario, TheReadmeTableNamesEveryCommand) {
  std::ifstream in(HOST_GUIDE);
  ASSERT_TRUE(in) << HOST_GUIDE;
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  // Reading starts at this heading, so a table earlier in the guide is not taken for the
  // language's.
  const std::size_t section = readme.find("## Scenario language");
  ASSERT_NE(section, std::string::npos);
  std::set<std::string> in_readme;
  std::istringstream lines(readme.substr(section));
  bool in_table = false;
  for (std::string line; std::getline(lines, line);) {
    // Rows that count begin with a backtick in their first cell. Before the first such row, prose
    // and the table's header are skipped; after it, the first line of another kind ends the table,
    // so later tables add nothing.
    if (!line.starts_with("| `")) {
      if (in_table) break;
      continue;
    }
    in_table = true;
    // Only the first cell is kept: "| `step` | text" gives "`step`". The separator is looked for
    // with its spaces, so a bar inside a form, as in EVENT|any, does not cut the cell short.
    const std::string cell = line.substr(2, line.find(" | ") - 2);
    for (std::size_t at = cell.find('`'); at != std::string::npos;) {
      const std::size_t end = cell.find('`', at + 1);
      std::istringstream words(cell.substr(at + 1, end - at - 1));
      std::string first, second;
      words >> first >> second;
      // A cell can also quote placeholders or the word `none`. A command's first word is all
      // lowercase letters, which rules out TOKEN=VALUE.
      const bool command =
          first != "none" &&
          first.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
      // Every expectation starts with the same word, so the second is added to tell them apart, as
      // in "expect frame".
      if (command) in_readme.insert(first == "expect" ? first + " " + second : first);
      at = cell.find('`', end + 1);
    }
  }
  std::set<std::string> in_table_of_forms;
  for (const sc::CommandForm& f : sc::command_forms()) in_table_of_forms.insert(f.key);
  // Comparing whole sets catches both a command the guide lacks and one it names that the parser
  // does not list. Several forms with one key count once.
  EXPECT_EQ(in_readme, in_table_of_forms);
}

}  // namespace
