// The generator as the build runs it: the same bytes on every run, and a one-line error with a
// non-zero exit when it cannot do its job.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include "tests/art_generator/art_files.h"
#include "tests/art_generator/shell_word.h"
#include "tests/support/scratch_folder.h"

namespace art_test {
namespace {

// What one run left behind: its exit code, or -1 if the shell did not exit normally, and all it
// wrote to stderr.
struct GeneratorRun {
  int exit_code;
  std::string errors;
};

// Runs the generator through the shell, dropping stdout and catching stderr in a file in the
// scratch folder, which must exist. The arguments go into the command as they are, so callers must
// quote paths themselves.
GeneratorRun run_generator(const std::string& arguments, const std::filesystem::path& scratch) {
  const std::filesystem::path errors = scratch / "stderr.txt";
  const std::string command =
      quoted(ART_GENERATOR) + " " + arguments + " >/dev/null 2>" + quoted(errors.string());
  // On POSIX this is a wait status, not an exit code, so it has to be unpacked with the WIFEXITED
  // and WEXITSTATUS macros.
  const int status = std::system(command.c_str());
  std::ifstream in(errors);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// Every file below `dir`, by its path relative to it. A resource script names files by absolute
// path, so its text is kept with `dir` replaced by a fixed word.
std::map<std::string, std::vector<std::uint8_t>> tree(const std::filesystem::path& dir) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::vector<std::uint8_t> bytes = read_file(entry.path());
    if (entry.path().extension() == ".rc") {
      std::string text(bytes.begin(), bytes.end());
      const std::string prefix = dir.string();
      // Without this, scripts written to two directories would differ by their paths alone. The
      // search resumes where the replacement was put, so the loop ends only if `dir` does not
      // occur within "<art>"; no absolute path does.
      for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
        text.replace(at, prefix.size(), "<art>");
      }
      bytes.assign(text.begin(), text.end());
    }
    // Relative keys let the same file be looked up in two trees that lie in different places.
    files.emplace(std::filesystem::relative(entry.path(), dir).string(), std::move(bytes));
  }
  return files;
}

TEST(ArtGenerator, WritesTheSameBytesOnEveryRun) {
  const test_support::ScratchFolder scratch{"art_test"};
  const std::filesystem::path first = scratch.path() / "first";
  // The test does not create the parent "second", so the generator has to make more than one level
  // of directory itself.
  const std::filesystem::path second = scratch.path() / "second" / "deeper";
  ASSERT_EQ(run_generator(quoted(first.string()), scratch.path()).exit_code, 0);
  ASSERT_EQ(run_generator(quoted(second.string()), scratch.path()).exit_code, 0);

  const auto a = tree(first);
  const auto b = tree(second);
  // Two empty trees would be equal, so a run that wrote nothing must be ruled out first.
  ASSERT_FALSE(a.empty());
  // Equal sizes, together with every name of one tree being found in the other, mean that both
  // hold the same names.
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    ASSERT_TRUE(b.contains(name)) << name;
    // Comparing inside EXPECT_TRUE keeps a failure to the file's name instead of printing its
    // bytes.
    EXPECT_TRUE(bytes == b.at(name)) << name << " differs between runs";
  }
}

// Compares the art directory of the build with a new run. The size check also fails on a file left
// in the build's directory that the generator does not write.
TEST(ArtGenerator, DrewTheBuildsArtExactlyAsAFreshRunDoes) {
  const test_support::ScratchFolder scratch{"art_test"};
  const std::filesystem::path fresh = scratch.path() / "art";
  ASSERT_EQ(run_generator(quoted(fresh.string()), scratch.path()).exit_code, 0);
  const auto built = tree(art_dir());
  const auto again = tree(fresh);
  ASSERT_EQ(built.size(), again.size());
  for (const auto& [name, bytes] : again) {
    ASSERT_TRUE(built.contains(name)) << name << " is missing from " << art_dir();
    EXPECT_TRUE(bytes == built.at(name)) << name << " differs from the build's";
  }
}

// Draws the kit twice from the sample panel, compares the two runs as whole trees, then compares
// one with the build's module directory. Sizes are not compared there, so that directory may hold
// files the kit does not draw.
TEST(ArtGenerator, DrawsTheKitAsTheBuildDidTheSameOnEveryRun) {
  const test_support::ScratchFolder scratch{"art_test"};
  const std::filesystem::path first = scratch.path() / "first";
  const std::filesystem::path second = scratch.path() / "second";
  for (const auto& out : {first, second}) {
    ASSERT_EQ(run_generator("--kit " + quoted(GAUGE_SAMPLE_PANEL) + " " + quoted(out.string()),
                            scratch.path())
                  .exit_code,
              0);
  }
  const auto a = tree(first);
  const auto built = tree(GAUGE_MODULE_DIR);
  EXPECT_EQ(a, tree(second));
  ASSERT_FALSE(a.empty());
  for (const auto& [name, bytes] : a) {
    ASSERT_TRUE(built.contains(name)) << name << " is missing from " << GAUGE_MODULE_DIR;
    EXPECT_TRUE(bytes == built.at(name)) << name << " differs from the build's";
  }
}

// One way to make the generator fail: what to set up beforehand, what to pass, and how it must
// answer.
struct BadRun {
  std::string what;
  // Makes the arguments in a scratch directory; "%" in them stands for its path.
  std::string arguments;
  // "file" makes % /blocker a regular file, "dir" makes one bitmap a directory, "panel:TEXT"
  // writes TEXT into % /p.cfg.
  std::string prepare;
  // In the table, 2 goes with a command line of the wrong form, and 1 with a well-formed request
  // that cannot be carried out.
  int exit_code;
  // A part of the expected error line, not the whole of it.
  std::string message;
};

std::ostream& operator<<(std::ostream& out, const BadRun& r) {
  return out << r.what;
}

class ArtGeneratorRefuses : public ::testing::TestWithParam<BadRun> {};

TEST_P(ArtGeneratorRefuses, WithOneLineAndANonZeroExit) {
  const BadRun& r = GetParam();
  const test_support::ScratchFolder scratch{"art_test"};
  // The temporary stream is destroyed at the end of the statement, so the file is written and
  // closed before the generator starts.
  if (r.prepare == "file") std::ofstream(scratch.path() / "blocker") << "in the way";
  if (r.prepare == "dir") {
    // A directory already bearing a bitmap's name makes writing that one file fail, although the
    // output directory itself is usable.
    std::filesystem::create_directories(scratch.path() / "out" / "zep_k_throttle" / "8704.bmp");
  }
  if (r.prepare.starts_with("panel:"))
    std::ofstream(scratch.path() / "p.cfg") << r.prepare.substr(6);
  std::string arguments = r.arguments;
  // Each search starts from the beginning again, so the scratch path must not contain a "%". It is
  // put in unquoted, so it must also be a single plain shell word.
  for (auto at = arguments.find('%'); at != std::string::npos; at = arguments.find('%')) {
    arguments.replace(at, 1, scratch.path().string());
  }

  const GeneratorRun run = run_generator(arguments, scratch.path());
  EXPECT_EQ(run.exit_code, r.exit_code);
  EXPECT_NE(run.errors.find(r.message), std::string::npos) << run.errors;
  // One newline and the program's prefix at the very start together mean exactly one error line.
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_TRUE(run.errors.starts_with("art_generator: ")) << run.errors;
}

// An empty arguments string passes nothing and is reported as "got 0", while two single quotes
// pass one empty argument, which is refused as a path. In the last cases the panel text fixes the
// line in the message: gauge00 is the fourth line, hence "p.cfg:4".
INSTANTIATE_TEST_SUITE_P(
    Table, ArtGeneratorRefuses,
    ::testing::Values(
        BadRun{"no output directory", "", "", 2, "expected one argument, got 0"},
        BadRun{"two output directories", "%/a %/b", "", 2, "expected one argument, got 2"},
        BadRun{"an option", "--help", "", 2, "'--help' is not an output directory"},
        BadRun{"an empty path", "''", "", 2, "'' is not an output directory"},
        BadRun{"a file where the directory goes", "%/blocker", "file", 1,
               "cannot create directory"},
        BadRun{"a directory where a bitmap goes", "%/out", "dir", 1, "cannot write"},
        BadRun{"one gauge with no output directory", "--gauge throttle", "", 2,
               "expected two arguments after --gauge, got 1"},
        BadRun{"a gauge there is none of", "--gauge rudder %/out", "", 1,
               "no gauge 'rudder' draws art; the gauges: throttle, engine_fire"},
        BadRun{"the contact sheet with two paths", "--contact-sheet %/a %/b", "", 2,
               "expected one argument after --contact-sheet, got 2"},
        BadRun{"the kit with one path", "--kit %/p.cfg", "", 2,
               "expected two arguments after --kit, got 1"},
        BadRun{"the kit of a missing panel", "--kit %/none.cfg %/out", "", 1,
               "none.cfg: cannot read it"},
        BadRun{"the kit of a panel naming no background", "--kit %/p.cfg %/out",
               "panel:[Window00]\nsize_mm=10,10\n", 1, "has no file= to name its background"},
        BadRun{"the kit of a panel with no size", "--kit %/p.cfg %/out",
               "panel:[Window00]\nfile=b.bmp\n", 1, "has no size_mm="},
        BadRun{"the kit of a panel placing another gauge", "--kit %/p.cfg %/out",
               "panel:[Window00]\nsize_mm=10,10\nfile=b.bmp\ngauge00=other!other, 0, 0\n", 1,
               "p.cfg:4: the kit has no other to paint"},
        BadRun{"the kit of a background outside the panel's folder", "--kit %/p.cfg %/out",
               "panel:[Window00]\nsize_mm=10,10\nfile=../b.bmp\n", 1,
               "climbs out of the panel's folder"}));

}  // namespace
}  // namespace art_test
