// The command line natively, on the host fixture linked into this program instead of loaded, with
// its bitmaps encoded as the resources hold them: what each subcommand prints and draws, read back
// from the PNG it wrote.
#include "host/cli/cli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/exports.h"
#include "host/basics/error.h"
#include "host/check/check_parts.h"
#include "host/drawing/placeholder.h"
#include "host/scenarios/scenario.h"
#include "tests/host/fixtures/fake_image.h"
#include "tests/host/fixtures/fixture_art.h"
#include "tests/host/fixtures/host_fixture.h"
#include "tests/host/fixtures/write_bytes.h"
#include "tests/support/scratch_folder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;
using namespace host_fixture;

// Builds the platform each run gets. Its open serves a single module, the linked-in host_fixture,
// and its answer for other names is a HostError, which is what the "elsewhere.gau: no such file"
// case further down sees.
host::Platform linked_fixture() {
  host::Platform platform;
  platform.open = [](const std::string& path) {
    if (host::module_name(path) != "host_fixture") throw host::HostError(path + ": no such file");
    // The module stays linked in across runs; a real load would find ImportTable as built.
    ImportTable.panels.panels = nullptr;
    host::ModuleFile file;
    file.linkage = &Linkage;
    file.imports = &ImportTable;
    // Encodes the bitmap afresh at each call. An id that fixture_art() does not hold falls through
    // to an empty BitmapBytes, not an error.
    file.bitmap = [](std::uint32_t id) -> host::BitmapBytes {
      for (const FixtureBitmap& b : fixture_art()) {
        if (b.id == id) return {encode_dib(b.image, b.bits_per_pixel, b.top_down), {}};
      }
      return {};
    };
    // Reads the same table as the lookup above, so an id listed here can be fetched there.
    file.bitmap_ids = [] {
      std::vector<std::uint32_t> ids;
      for (const FixtureBitmap& b : fixture_art()) ids.push_back(b.id);
      return ids;
    };
    return file;
  };
  platform.shield = host::unshielded();
  return platform;
}

// A decoded picture, stored row by row from the top. The accessor does no bounds check, so x and y
// must lie within width and height, and a Png whose file could not be read has no pixels at all.
struct Png {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgba;  // 0xAARRGGBB, as the host's pixels
  std::uint32_t at(int x, int y) const {
    return rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
  }
};

// Decodes a picture the command line wrote. The last argument to stbi_load asks for four channels
// whatever the file holds, so the loop below can step by 4. A failed load marks the test failed
// but does not stop it; the caller gets a 0 x 0 picture.
Png read_png(const fs::path& path) {
  Png png;
  int channels = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &png.width, &png.height, &channels, 4);
  if (data == nullptr) {
    ADD_FAILURE() << "cannot read " << path;
    return png;
  }
  for (int i = 0; i < png.width * png.height; ++i) {
    const unsigned char* p = data + 4 * i;
    // The decoder gives bytes in the order R, G, B, A, and this packs them with alpha on top: 80
    // 80 80 ff becomes 0xff808080. Alpha is widened to unsigned first, because shifting a byte of
    // 128 or more by 24 would not fit a signed int.
    png.rgba.push_back(static_cast<std::uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2]);
  }
  stbi_image_free(data);
  return png;
}

struct CliTest : testing::Test {
  // Must stay declared before dir, which is initialised from it; members are initialised in order
  // of declaration.
  test_support::ScratchFolder scratch{"host_cli_test"};
  fs::path dir = scratch.path();
  std::string out;
  std::string err;

  // The records are linked in; `check` reads the file, a good module's.
  void SetUp() override {
    fs::create_directories(dir);
    // Written to the same folder as the files that file() makes, so a panel there has
    // host_fixture.gau beside it.
    write_bytes(module(), good_module("host_fixture"));
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs one command in this process and returns its exit code. The arguments start at the
  // subcommand, without a program name. Both out and err are replaced, not appended to, so a test
  // that needs the text of an earlier run must copy it first.
  int run(std::vector<std::string> args) {
    std::ostringstream o;
    std::ostringstream e;
    const int code = host::cli::run(args, linked_fixture(), o, e);
    out = o.str();
    err = e.str();
    return code;
  }
  std::string file(const std::string& name, const std::string& text) const {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a caller passes the path on. A second call with the same name overwrites the first
    // file.
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  std::string module() const { return (dir / "host_fixture.gau").string(); }
};

// Each expected line is searched for on its own, so the spacing within a line is pinned but not
// the order of the lines.
TEST_F(CliTest, InfoListsTheRecordsAndTheBitmaps) {
  ASSERT_EQ(run({"info", module()}), 0) << err;
  for (const char* line : {
           "linkage  module id 0x13, link version 0x800, 1 gauge header(s)\n",
           "  2  icon          resource 200  at (-1, 2)  flags 0x4083  token 11  frames 3  "
           "children "
           "1\n",
           "  3  child  box (8, 24) 10 x 6  cursor uparrow  flags 0x20200000 (repeats while "
           "held)\n",
           "  202  missing  not in the module's resources; draws nothing\n",
           "  201  found  8 x 8, 8 bpp\n",
       }) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\nin:\n" << out;
  }
}

TEST_F(CliTest, RenderDrawsTheGaugeWithWhatWasSetAndNothingWhereNothingWas) {
  const fs::path png = dir / "gauge.png";
  // With a zoom of 2, gauge pixel (x, y) covers picture columns 2x and 2x + 1 and rows 2y and 2y +
  // 1, which is why the coordinates below are written as products.
  ASSERT_EQ(run({"render", module(), "--set", "11=1", "--set", "12=1000", "--set", "13=2", "--zoom",
                 "2", "-o", png.string()}),
            0)
      << err;
  const Png p = read_png(png);
  ASSERT_EQ(p.width, 2 * WIDTH);
  ASSERT_EQ(p.height, 2 * HEIGHT);
  EXPECT_EQ(p.at(0, 0) >> 24, 0u);  // the see-through border
  EXPECT_EQ(p.at(2 * 5, 2 * 10), GREY);
  // Picture pixel (1, 5), the far corner of the 2 x 2 block for gauge pixel (0, 2), so this also
  // shows that the block is filled whole.
  EXPECT_EQ(p.at(2 * 0 + 1, 2 * 2 + 1), GREEN);  // lamp frame 1
  EXPECT_EQ(p.at(2 * 31, 2 * 7), BLUE);          // needle moved by (1, -13)
  // This is (31, 7) with the needle's move of (1, -13) taken back, so it must show the face and
  // not the needle.
  EXPECT_EQ(p.at(2 * 30, 2 * 20), GREY);
}

TEST_F(CliTest, RunCarriesOutTheScenariosAndReportsEachFailedLine) {
  ASSERT_EQ(run({"run", module(), SCENARIOS "/drawing.txt"}), 0) << out << err;
  EXPECT_NE(out.find("drawing.txt: 23 of 23 expectations held"), std::string::npos) << out;
  ASSERT_EQ(run({"run", module(), SCENARIOS "/failing.txt"}), 1);
  EXPECT_NE(out.find("failing.txt:3: expect pixel 5 10 ff0000: found 808080\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("failing.txt:4: expect events 70001=1: found no events\n"), std::string::npos);
}

TEST_F(CliTest, RunClicksTheFixture) {
  // Only the exit code is tested here. The output is attached because the failed lines would be
  // found in it.
  ASSERT_EQ(run({"run", module(), SCENARIOS "/clicks.txt"}), 0) << out << err;
}

// Unlike an expectation that fails, a line that makes no sense for this gauge is an error: the
// message goes to err, with the scenario's name and line.
TEST_F(CliTest, RunStopsAtALineItCannotCarryOut) {
  const std::string s = file("s.txt", "step\nexpect offset 2 0 0\n");
  EXPECT_EQ(run({"run", module(), s}), 1);
  EXPECT_NE(err.find("s.txt:2: element 2 (icon, resource 200) is no slider"), std::string::npos)
      << err;
  // Columns run from 0 to 47, so 48 is the first one outside.
  const std::string t = file("t.txt", "step\nexpect pixel 48 0 none\n");
  EXPECT_EQ(run({"run", module(), t}), 1);
  EXPECT_NE(err.find("t.txt:2: (48, 0) is outside the 48 x 32 gauge"), std::string::npos) << err;
}

TEST_F(CliTest, PanelPlacesEachGaugeScaledOverTheBackground) {
  // One flat colour, so that stretching 8 x 4 to the window's 160 x 80 gives the same value at
  // every background pixel, however the stretch samples.
  host::Image back(8, 4, host::rgb(0, 0, 0x40));
  const std::vector<std::uint8_t> bmp = bmp_file(encode_dib(back, 24, false));
  // Binary mode matters: in text mode some platforms would expand each 0x0a byte among the pixels
  // and spoil the file.
  std::ofstream(dir / "back.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  // After the gauge's name come x and y, then an optional width and height. With neither size the
  // gauge keeps its own 48 x 32; with a width alone the height follows in proportion. The third
  // placement covers rows 72 to 81, so its last two rows fall below the 80-row window.
  const std::string panel = file("panel.cfg",
                                 "[Window00]\n"
                                 "size_mm=160,80\n"
                                 "file=back.bmp\n"
                                 "gauge00=host_fixture!host_fixture, 4, 4\n"
                                 "gauge01=host_fixture!host_fixture, 60, 8, 96\n"
                                 "gauge02=host_fixture!host_fixture, 140, 72, 20, 10\n");
  const fs::path png = dir / "panel.png";
  ASSERT_EQ(run({"panel", panel, "--set", "11=1", "-o", png.string()}), 0) << err;
  EXPECT_NE(out.find("3 gauges on [Window00], 160 x 80"), std::string::npos) << out;
  const Png p = read_png(png);
  ASSERT_EQ(p.width, 160);
  ASSERT_EQ(p.height, 80);
  const std::uint32_t navy = host::rgb(0, 0, 0x40);
  EXPECT_EQ(p.at(0, 0), navy);  // the background, stretched
  EXPECT_EQ(p.at(0, 79), navy);
  EXPECT_EQ(p.at(4 + 5, 4 + 10), GREY);  // first placement at its size
  EXPECT_EQ(p.at(4 + 0, 4 + 0), navy);   // its see-through border shows the background
  EXPECT_EQ(p.at(4 + 0, 4 + 2), GREEN);
  // Second: 96 wide, so 64 high, every gauge pixel 2 x 2.
  EXPECT_EQ(p.at(60 + 1, 8 + 5), GREEN);  // lamp pixel (0, 2) of the gauge
  // Offset (10, 20) halves to gauge pixel (5, 10), the same grey pixel tested on the first
  // placement.
  EXPECT_EQ(p.at(60 + 10, 8 + 20), GREY);
  EXPECT_EQ(p.at(60 + 95, 8 + 63), navy);  // its last pixel is border
  EXPECT_EQ(p.at(60 + 91, 8 + 59), GREY);  // gauge pixel (45, 29)
  // Third: clipped by the canvas edge, drawn without fault.
  EXPECT_EQ(p.at(140 + 5, 72 + 5), GREY);
}

// A designer's panel: our gauge among others not here, names in another case, CR-only and mixed
// line endings, a byte-order mark. Our gauge's pixels are those of the panel without the other
// lines; each placeholder shows, and the background between its strokes.
TEST_F(CliTest, PanelDrawsOurGaugesAmongPlaceholdersAsWithoutThem) {
  host::Image back(8, 4, host::rgb(0, 0, 0x40));
  const std::vector<std::uint8_t> bmp = bmp_file(encode_dib(back, 24, false));
  // The name on disk differs in case from the file= line below, so the background pixels tested at
  // the end also show that the lookup ignores case.
  std::ofstream(dir / "Back.BMP", std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  const std::string head = "\xEF\xBB\xBF[Window00]\r\nsize_mm=160,80\rfile=back.bmp\nvisible=1\r\n";
  const std::string ours = "gauge01=HOST_FIXTURE!host_fixture, 60, 8, 96\r";
  // Neither placeholder may touch our gauge, or the pixel comparison below would fail. Ours covers
  // columns 60 to 155 and rows 8 to 71; the first placeholder ends at column 53 and the second
  // starts at row 72.
  const std::string mixed = file("mixed.cfg", head + "gauge00=other_alt!altimeter, 4, 4, 50, 50\r" +
                                                  ours + "gauge02=elsewhere!clock, 100, 72\n");
  const std::string alone = file("alone.cfg", head + ours);
  const fs::path mixed_png = dir / "mixed.png";
  const fs::path alone_png = dir / "alone.png";
  ASSERT_EQ(run({"panel", mixed, "--set", "11=1", "-o", mixed_png.string()}), 0) << err;
  EXPECT_NE(out.find("mixed.cfg:5: 'other_alt!altimeter': no 'other_alt.gau' beside the panel"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("mixed.cfg:7: 'elsewhere!clock': no 'elsewhere.gau' beside the panel"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("drawn as a placeholder 64 x 64 (the line gives no size)"), std::string::npos)
      << out;
  // The total counts placeholders as gauges.
  EXPECT_NE(out.find("3 gauges, 2 of them placeholders on [Window00], 160 x 80"), std::string::npos)
      << out;
  ASSERT_EQ(run({"panel", alone, "--set", "11=1", "-o", alone_png.string()}), 0) << err;
  const Png a = read_png(mixed_png);
  const Png b = read_png(alone_png);
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  // The rectangle is exactly our gauge at 96 wide: 96 columns from 60 and 64 rows from 8. The
  // assertion stops at the first difference instead of reporting thousands.
  for (int y = 8; y < 8 + 64; ++y) {
    for (int x = 60; x < 60 + 96; ++x) ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
  }
  EXPECT_EQ(a.at(4, 4), host::PLACEHOLDER_INK);        // the outline
  EXPECT_EQ(a.at(53, 53), host::PLACEHOLDER_INK);      // its far corner
  EXPECT_EQ(a.at(9, 40), host::rgb(0, 0, 0x40));       // the background between strokes
  EXPECT_EQ(a.at(7, 6), host::PLACEHOLDER_LABEL_INK);  // the top of the label's O
  EXPECT_EQ(a.at(100, 72), host::PLACEHOLDER_INK);     // cut by the window's edge
  // The same place without the other lines is plain background, so the ink found above came from
  // the placeholder.
  EXPECT_EQ(b.at(4, 4), host::rgb(0, 0, 0x40));
}

// The toggle's box is (2, 20) 10 x 8, the repeating box (8, 24) 10 x 6; the state icon at
// (40, 2) flips between olive and white at each toggle, on every placement, since they share the
// module's state (which outlives a run: each case counts from the last).
TEST_F(CliTest, PanelClicksGoToTheGaugeOnTopAtThePixelDrawnThere) {
  // The third placement is 24 wide, so 16 high, and lies over the first at columns 4 to 27 and
  // rows 4 to 19. A click there belongs to it; the rest of the first placement still takes its own
  // clicks.
  const std::string panel = file("panel.cfg",
                                 "[Window00]\n"
                                 "size_mm=160,80\n"
                                 "gauge00=host_fixture!host_fixture, 4, 4\n"
                                 "gauge01=host_fixture!host_fixture, 60, 8, 96\n"
                                 "gauge02=host_fixture!host_fixture, 4, 4, 24\n");
  const fs::path png = dir / "panel.png";
  // Runs the panel with the clicks in the order given and returns the state icon's colour on two
  // placements. Both points are gauge pixel (42, 4): the first at its own size, to the right of
  // the half-size placement, the second as (84, 8) halved.
  auto states = [&](const std::vector<std::string>& clicks) {
    std::vector<std::string> args = {"panel", panel, "-o", png.string()};
    for (const std::string& click : clicks) args.insert(args.end(), {"--click", click});
    EXPECT_EQ(run(args), 0) << err;
    const Png p = read_png(png);
    return std::pair{p.at(4 + 42, 4 + 4), p.at(60 + 84, 8 + 8)};
  };
  // The number of toggles the clicks should cause. Only whether it is odd shows in the picture, so
  // the case with two toggles looks the same as one with none; the single-click cases show that
  // each of its clicks does toggle.
  struct Case {
    std::vector<std::string> clicks;
    int toggles;
  };
  // A click is taken back to a gauge pixel by subtracting the placement's corner and undoing its
  // scale: (82, 62) on the second placement is (22, 54), halved to (11, 27). That pixel lies in
  // both boxes, and the toggle is expected to win. Fractions round down: (64, 47) gives 19.5,
  // hence row 19, one above the box.
  const Case cases[] = {
      {{"66,50"}, 1},           // gauge pixel (3, 21) of the scaled placement
      {{"82,62"}, 1},           // (11, 27): the toggle box's last pixel
      {{"84,64"}, 0},           // (12, 28): past it, in the repeating box
      {{"9,25"}, 1},            // (5, 21) of the one at its own size
      {{"9,15"}, 1},            // (10, 22) of the half-size one drawn over it
      {{"9,25", "66,50"}, 2},   // in order, both
      {{"84,56"}, 0},           // (12, 24): only in the repeating box
      {{"64,47"}, 0},           // (2, 19): just above the toggle's box
      {{"30,30", "66,50"}, 1},  // (26, 26) is in no box: nothing; then a toggle
  };
  // The starting colour is read, not assumed, because tests run earlier in this process may have
  // toggled the state. The order of the cases then matters, as each expectation builds on the one
  // before.
  bool white = states({}).first == WHITE;
  for (const Case& c : cases) {
    // Flips white when the count is odd and keeps it when even: from white, one toggle gives true
    // != true, which is false, so olive is expected.
    white = white != (c.toggles % 2 == 1);
    const std::uint32_t expected = white ? WHITE : OLIVE;
    EXPECT_EQ(states(c.clicks), std::pair(expected, expected)) << testing::PrintToString(c.clicks);
  }
  // Column 58 lies in the gap between the first placement, which ends at column 51, and the
  // second, which starts at 60.
  EXPECT_EQ(run({"panel", panel, "--click", "58,8", "-o", png.string()}), 1);
  EXPECT_NE(err.find("panel.cfg: the click at (58, 8) is on no gauge of [Window00]"),
            std::string::npos)
      << err;
}

// The whole text of a panel file and a piece of the message expected for it. The table of notes
// below uses it as well as the table of refusals.
struct RefusedPanel {
  std::string text;
  const char* message;
};

// What `panel` refuses, named by the line, and what it notes and draws past; --strict makes the
// notes errors. These words are the page's too.
TEST_F(CliTest, PanelRefusesAWindowWithoutSizeAndNotesAGaugeOffItAndTooManyGauges) {
  std::string many = "[Window00]\nsize_mm=48,32\n";
  for (int i = 0; i <= 256; ++i)
    many += "gauge" + std::to_string(i) + "=host_fixture!host_fixture, 0, 0\n";
  // The line named is that of the section's heading, not of a line inside it, and comments and
  // blank lines count. [Window Titles] and [Windows] are not taken for windows; with no window at
  // all there is no line to name, so the last message has only the file.
  const RefusedPanel refused[] = {
      {"[Window Titles]\nwindow00=Main\n[Window00]\nvisible=1\n",
       "p.cfg:3: [Window00] has no size_mm= and no file=; give size_mm=width,height"},
      {"; a comment\n\n\n\n[Window01]\nvisible=1\n",
       "p.cfg:5: [Window01] has no size_mm= and no file=; give size_mm=width,height"},
      {"[Window00]\n[Window01\n", "p.cfg:2: a section name must end with ']'"},
      {"[Windows]\nsize_mm=1,1\n", "p.cfg: no [WindowNN] section"},
  };
  for (const RefusedPanel& c : refused) {
    const std::string panel = file("p.cfg", c.text);
    EXPECT_EQ(run({"panel", panel, "-o", (dir / "p.png").string()}), 1) << c.message;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.message << "\n" << err;
    EXPECT_FALSE(fs::exists(dir / "p.png")) << c.message;
  }
  // Touching an edge is not enough to be on the window. At x = -48 a gauge 48 wide ends just left
  // of column 0, and y = 32 is one row below the last.
  const RefusedPanel noted[] = {
      {"[Window00]\nsize_mm=48,32\ngauge00=host_fixture!host_fixture, 0, 0\n"
       "gauge01=host_fixture!host_fixture, 16000, -16000\n",
       "p.cfg:4: 'host_fixture!host_fixture' at (16000, -16000), 48 x 32, lies wholly outside "
       "[Window00] (48 x 32); move it onto the window"},
      {"[Window00]\nsize_mm=48,32\ngauge00=host_fixture!host_fixture, -48, 0\n",
       "p.cfg:3: 'host_fixture!host_fixture' at (-48, 0), 48 x 32, lies wholly outside"},
      {"[Window00]\nsize_mm=48,32\ngauge00=host_fixture!host_fixture, 0, 32, 10, 10\n",
       "p.cfg:3: 'host_fixture!host_fixture' at (0, 32), 10 x 10, lies wholly outside"},
      {many,
       "p.cfg:259: more than 256 gauges in [Window00]; a window holds at most 256: this one and "
       "those after it are not drawn"},
  };
  // Each text is run twice. Without --strict it is drawn, exits 0 and puts the note on the
  // standard output; with --strict the same words go to err, the exit code is 1 and no picture is
  // written.
  for (const RefusedPanel& c : noted) {
    const std::string panel = file("p.cfg", c.text);
    // The picture is removed before each run, since one left by the run before would make the
    // tests for its presence or absence meaningless.
    fs::remove(dir / "p.png");
    EXPECT_EQ(run({"panel", panel, "-o", (dir / "p.png").string()}), 0) << c.message << err;
    EXPECT_NE(out.find(std::string(c.message)), std::string::npos) << c.message << out;
    EXPECT_TRUE(out.starts_with("note: ")) << out;
    EXPECT_TRUE(fs::exists(dir / "p.png")) << c.message;
    fs::remove(dir / "p.png");
    EXPECT_EQ(run({"panel", panel, "--strict", "-o", (dir / "p.png").string()}), 1) << c.message;
    EXPECT_NE(err.find(std::string(c.message)), std::string::npos) << c.message << err;
    EXPECT_NE(err.find("(--strict takes every note as an error; 1 note)"), std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(dir / "p.png")) << c.message;
  }
  // Partly on the window, at each edge, and the most a window holds: drawn, without a note.
  std::string edges = "[Window00]\nsize_mm=48,32\n";
  int n = 0;
  // Each position leaves one row or column on the window: at x = -47 the gauge's last column falls
  // on column 0, and at x = 47 its first column falls on the window's last.
  for (const char* at : {"-47, 0", "0, -31", "47, 0", "0, 31"}) {
    edges += "gauge0" + std::to_string(n++) + "=host_fixture!host_fixture, " + at + "\n";
  }
  // Starts at 4 to follow the four edge gauges, which brings the total to exactly 256.
  for (int i = 4; i < 256; ++i)
    edges += "gauge" + std::to_string(i) + "=host_fixture!host_fixture, 0, 0, 1, 1\n";
  // With --strict a single note would turn this exit code into 1.
  EXPECT_EQ(run({"panel", file("edges.cfg", edges), "--strict", "-o", (dir / "p.png").string()}), 0)
      << err;
  EXPECT_NE(out.find("256 gauges on [Window00]"), std::string::npos) << out;
  EXPECT_EQ(out.find("note"), std::string::npos) << out;
}

// The fixed seed makes the run repeatable. The summary line pins the totals, 28 + 1 + 0 + 0 + 10 =
// 39, so adding or removing a check, or changing a result, means updating it. Skipped checks and
// notes leave the exit code at 0.
TEST_F(CliTest, CheckPassesTheFixtureWithANoteOfItsDarkFrame) {
  ASSERT_EQ(run({"check", module(), "--seed", "4", "--rounds", "12"}), 0) << out;
  for (const char* line : {
           "(seed 4; replay with --seed 4)\n",
           "  info  bitmaps.icon-frames ",
           "  pass  values.repeatable ",
           "  pass  clicks.return-zero ",
           "  pass  lifecycle.rounds              load, place twice, run frames, kill both, "
           "unload, "
           "many times, without a fault: 12 rounds",
           "  skip  loading.current-directory     a PanelTone planted in the current directory and "
           "on PATH is never loaded: this platform cannot plant a library (Windows only)\n",
           "summary  39 checks: pass 28, info 1, warn 0, fail 0, skip 10\n",
       }) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
}

TEST_F(CliTest, CheckWritesJsonForTools) {
  // The start and the closing braces of the output are both tested, so text printed before or
  // after the JSON object would fail here.
  ASSERT_EQ(run({"check", module(), "--json", "--seed", "4", "--rounds", "2"}), 0) << out;
  EXPECT_TRUE(out.starts_with("{\"module\": ")) << out;
  EXPECT_NE(out.find("\"seed\": 4,"), std::string::npos) << out;
  EXPECT_NE(out.find("\"failed\": false}}\n"), std::string::npos) << out;
}

TEST_F(CliTest, SeedTakesTheWhole64BitRange) {
  // This is 2^64 - 1. Held as a signed number it would print as -1, and held as a double it would
  // round up to a final 6, so the exact digits show that the seed stays a whole unsigned number.
  // One more is refused in the table of bad command lines.
  ASSERT_EQ(run({"check", module(), "--json", "--seed", "18446744073709551615", "--rounds", "2"}),
            0)
      << err;
  EXPECT_NE(out.find("\"seed\": 18446744073709551615,"), std::string::npos) << out;
}

TEST_F(CliTest, APictureTooLargeToZoomNamesThePanel) {
  const std::string panel = file("big.cfg", "[Window00]\nsize_mm=2000,2000\n");
  // 2000 x 5 is 10000 on each side. The zoom of 5 is within the accepted range, so it is the size
  // of the result that is refused, before a file is created.
  EXPECT_EQ(run({"panel", panel, "--zoom", "5", "-o", (dir / "big.png").string()}), 1);
  EXPECT_NE(err.find("big.cfg: a picture of 10000 x 10000 pixels is too large"), std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(dir / "big.png"));
}

// Exit code 2 means the command line itself is wrong; 1 means it was well formed but the work
// failed, as with a file that cannot be read.
struct BadCommandLine {
  std::vector<std::string> args;
  int exit;
  const char* message;
};

TEST_F(CliTest, BadCommandLinesGetOneLineAndAnExitCode) {
  // The cases also fix which error comes first. A --set without its value is reported although -o
  // is missing too. A value that starts with a dash, as in --click -1,3, is still taken as the
  // option's value and refused for its form, not as an unknown option.
  const BadCommandLine cases[] = {
      {{}, 2, "panel_host: no command; commands are info, render"},
      {{"paint"}, 2, "unknown command 'paint'"},
      {{"render", "host_fixture.gau"}, 2, "render: name the picture with -o FILE.png"},
      {{"render", "a.gau", "b.gau", "-o", "x.png"}, 2, "render: expected 1 file argument, got 2"},
      {{"render", "host_fixture.gau", "--set"}, 2, "render: --set needs a value"},
      {{"render", "host_fixture.gau", "--set", "11=", "-o", "x.png"},
       2,
       "--set '11=' is not TOKEN=VALUE"},
      {{"render", "host_fixture.gau", "--zoom", "0", "-o", "x.png"},
       2,
       "--zoom '0' must be a whole number from 1 to 64"},
      {{"info", "host_fixture.gau", "--set", "1=1"}, 2, "info: unknown option '--set'"},
      {{"info", "elsewhere.gau"}, 1, "panel_host: elsewhere.gau: no such file"},
      {{"panel", "nowhere.cfg", "-o", "x.png"}, 1, "nowhere.cfg: cannot read it"},
      {{"panel", "p.cfg", "--click", "10", "-o", "x.png"}, 2, "--click '10' is not X,Y"},
      {{"panel", "p.cfg", "--click", "-1,3", "-o", "x.png"}, 2, "--click '-1,3' is not X,Y"},
      {{"render", "host_fixture.gau", "--click", "1,1"}, 2, "render: unknown option '--click'"},
      {{"render", "host_fixture.gau", "-o", "a.png", "-o", "b.png"},
       2,
       "render: -o given twice ('a.png' and 'b.png')"},
      {{"check", "host_fixture.gau", "--seed", "18446744073709551616"},
       2,
       "--seed '18446744073709551616' must be a whole number from 0 to 18446744073709551615"},
      {{"check", "host_fixture.gau", "--seed", "-1"}, 2, "--seed '-1' must be a whole number"},
      {{"check", "--list", "host_fixture.gau"}, 2, "check: expected 0 file arguments, got 1"},
      {{"records", "host_fixture.gau", "--json"}, 2, "records: unknown option '--json'"},
  };
  for (const BadCommandLine& c : cases) {
    EXPECT_EQ(run(c.args), c.exit) << c.message;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // Exactly one line break: a usage text printed along with the error would fail here.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

TEST_F(CliTest, HelpSaysWhichSubcommandsRunModuleCode) {
  ASSERT_EQ(run({"--help"}), 0);
  EXPECT_NE(out.find("info reads a module from its file and runs none of its code; render, run, "
                     "panel and\ncheck load it"),
            std::string::npos)
      << out;
}

// Whatever a module or a reader throws, the error is one line that names the file.
TEST(CliErrors, AnyFailureIsOneLineNamingTheModule) {
  struct Case {
    std::function<host::ModuleFile(const std::string&)> open;
    const char* message;
  };
  // The three ways a message is made: a standard exception's text gets the file's name in front,
  // running out of memory gets words of its own, and a HostError that already names the file is
  // not given the name twice. The line break inside the last one becomes a space, which keeps the
  // error to one line.
  const Case cases[] = {
      {[](const std::string&) -> host::ModuleFile {
         throw std::length_error("cannot create std::vector larger than max_size()");
       },
       "panel_host: m.gau: cannot create std::vector larger than max_size()\n"},
      {[](const std::string&) -> host::ModuleFile { throw std::bad_alloc(); },
       "panel_host: m.gau: out of memory; is a bitmap or the panel very large?\n"},
      {[](const std::string& path) -> host::ModuleFile {
         throw host::HostError(path + ": holds no gauge named \"two\nlines\"");
       },
       "panel_host: m.gau: holds no gauge named \"two lines\"\n"},
  };
  for (const Case& c : cases) {
    host::Platform platform;
    platform.open = c.open;
    platform.shield = host::unshielded();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(host::cli::run({"info", "m.gau"}, platform, out, err), 1);
    // Compared whole, not searched for, so a repeated prefix or a second line would show.
    EXPECT_EQ(err.str(), c.message);
  }
}

TEST_F(CliTest, EverySubcommandHasHelp) {
  for (const char* command : {"info", "render", "run", "panel", "check"}) {
    // Help is given without the file arguments that the command otherwise requires.
    ASSERT_EQ(run({command, "--help"}), 0) << command;
    EXPECT_TRUE(out.starts_with(std::string("usage: panel_host ") + command)) << out;
  }
}

// Each check on a line of its own, with its part and what passing means; then each level.
TEST_F(CliTest, CheckListsEveryCheckWithItsPartAndEveryLevel) {
  ASSERT_EQ(run({"check", "--list"}), 0) << err;
  std::istringstream lines(out);
  std::string line;
  // Skips the heading above the checks. From here the lines must follow the order of ALL, one for
  // each check, or the names fall out of step.
  std::getline(lines, line);
  for (const host::checks::Check& check : host::checks::ALL) {
    ASSERT_TRUE(std::getline(lines, line)) << check.name << " missing from:\n" << out;
    std::istringstream words(line);
    std::string name, part;
    words >> name >> part;
    EXPECT_EQ(name, check.name) << line;
    EXPECT_EQ(part, host::part_run(check.part).name) << line;
    // The two spaces in front make sure the description stands as a column of its own and is
    // complete to the end of the line.
    EXPECT_TRUE(line.ends_with(std::string("  ") + check.description)) << line;
  }
  // Skips the heading of the levels, which must follow the last check directly; a blank line
  // between the two tables would shift every row after it.
  std::getline(lines, line);
  for (const host::Level& level : host::LEVELS) {
    ASSERT_TRUE(std::getline(lines, line)) << level.name << " missing from:\n" << out;
    std::istringstream words(line);
    std::string name;
    int values = 0, settings = 0, clicks = 0, rounds = 0;
    unsigned seconds = 0;
    // The order of these reads is the order of the columns. A column that is not a number stops
    // the extraction, and the comparisons below then fail for any level whose value there is not
    // zero.
    words >> name >> values >> settings >> clicks >> rounds >> seconds;
    EXPECT_EQ(name, level.name) << line;
    EXPECT_EQ(values, level.random_values) << line;
    EXPECT_EQ(settings, level.random_settings) << line;
    EXPECT_EQ(clicks, level.click_actions) << line;
    EXPECT_EQ(rounds, level.rounds) << line;
    EXPECT_EQ(seconds, level.part_seconds) << line;
  }
  // Nothing may follow the last level.
  EXPECT_FALSE(std::getline(lines, line)) << line;
}

// Each part that calls into the module is a command of its own that check runs, left out of the
// overview; the structure, read in the parent, is none.
TEST_F(CliTest, EveryCallingPartIsAHiddenCommand) {
  ASSERT_EQ(run({"--help"}), 0);
  // Copied because each run in the loop replaces out.
  const std::string overview = out;
  for (const host::PartRun& part : host::parts()) {
    const std::string name = part.name;
    EXPECT_EQ(overview.find("  " + name + "\t"), std::string::npos) << overview;
    // A part without a function to run has no command, so its name is refused as a bad command
    // line even when help is asked for.
    if (part.run == nullptr) {
      EXPECT_EQ(run({name, "--help"}), 2) << name;
      continue;
    }
    ASSERT_EQ(run({name, "--help"}), 0) << name;
    EXPECT_TRUE(out.starts_with("usage: panel_host " + name + " MODULE.gau [--answers FILE]"))
        << out;
    EXPECT_NE(out.find("Runs check's " + name + " checks in this process"), std::string::npos)
        << out;
  }
}

TEST_F(CliTest, RunHelpGivesEveryFormOfTheLanguage) {
  ASSERT_EQ(run({"run", "--help"}), 0);
  // The forms come from the scenario language's own table, so one added there without appearing in
  // the help text fails here.
  for (const host::scenario::CommandForm& f : host::scenario::command_forms()) {
    EXPECT_NE(out.find(f.form), std::string::npos) << f.form << " missing from:\n" << out;
  }
}

}  // namespace
