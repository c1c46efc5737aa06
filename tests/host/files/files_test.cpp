// Reading what a person names, no more of it than its kind may hold; writing an output whole or
// not at all, the old file kept on any failure, the cause named.
#include "host/files/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "host/basics/error.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The folder is emptied before each test as well as after it, so files left by a run that broke
// off cannot upset the listings that names() returns.
struct FilesTest : testing::Test {
  test_support::ScratchFolder scratch{"host_files_test"};
  fs::path dir = scratch.path();
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    // The order of a directory listing is unspecified, so the result suits comparisons with a
    // single expected file; more would need sorting first.
    for (const auto& entry : fs::directory_iterator(dir)) {
      found.push_back(entry.path().filename().string());
    }
    return found;
  }
};

const std::vector<std::uint8_t> picture = {'n', 'e', 'w'};

// A write that does not throw gives "no error", so a failure that goes unnoticed shows up as a
// plain mismatch of messages.
std::string error_of(const std::string& path, const host::WriteSteps& steps) {
  try {
    host::write_file(path, picture, "the PNG", steps);
  } catch (const host::HostError& e) {
    return e.what();
  }
  return "no error";
}

TEST_F(FilesTest, ReplacesTheOldFileWholeAndLeavesNoTemporaryFile) {
  const fs::path target = dir / "out.png";
  // The unnamed stream is closed at the end of this statement, so the old text is on disk before
  // write_file runs. Being longer than three bytes, it would leave a tail behind "new" if the file
  // were merely overwritten from its start.
  std::ofstream(target) << "old picture, longer than the new one";
  host::write_file(target.string(), picture, "the PNG");
  EXPECT_EQ(contents(target), "new");
  EXPECT_EQ(names(), std::vector<std::string>{"out.png"});
}

TEST_F(FilesTest, AFailureKeepsTheOldFileAndNamesTheCause) {
  const fs::path target = dir / "out.png";
  host::WriteSteps full_disk = host::system_write_steps();
  // Only the write step is swapped; the other steps remain the system's, so the failure comes
  // after real preparation and the clean-up has real work to do.
  full_disk.write = [](std::FILE*, std::span<const std::uint8_t>) {
    return std::make_error_code(std::errc::no_space_on_device);
  };
  // Here the new bytes are written in full and the last step fails, the one that puts them in
  // place of the old file.
  host::WriteSteps locked = host::system_write_steps();
  locked.replace = [](const fs::path&, const fs::path&) {
    return std::make_error_code(std::errc::permission_denied);
  };
  struct Case {
    // A reference, so full_disk and locked must outlive the loop below.
    const host::WriteSteps& steps;
    const char* cause;
  };
  for (const Case& c : {Case{full_disk, "the disk is full"}, Case{locked, "access denied"}}) {
    // Written afresh for each case, so the second does not depend on the first having kept the
    // file.
    std::ofstream(target) << "old picture";
    EXPECT_EQ(error_of(target.string(), c.steps),
              target.string() + ": cannot write the PNG: " + c.cause + "; nothing was changed");
    EXPECT_EQ(contents(target), "old picture");
    EXPECT_EQ(names(), std::vector<std::string>{"out.png"});
  }
  // With no folder there is no old file to keep, and the message ends without "nothing was
  // changed".
  EXPECT_EQ(error_of((dir / "no" / "x.png").string(), host::system_write_steps()),
            (dir / "no" / "x.png").string() + ": cannot write the PNG: the folder does not exist");
}

// A device is written in place, never renamed over; /dev/full reports a full disk for real.
TEST_F(FilesTest, ADeviceIsWrittenInPlace) {
  host::write_file("/dev/null", picture, "the PNG");
  // Renaming a temporary file over the path would leave a regular file here, and this check would
  // fail.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // The message makes no promise that nothing was changed, unlike the one for a regular file,
  // since a device is written directly.
  EXPECT_EQ(error_of("/dev/full", host::system_write_steps()),
            "/dev/full: cannot write the PNG: the disk is full");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

std::string read_error(const std::string& path, std::uint64_t most_bytes) {
  try {
    host::read_file(path, most_bytes, "a panel file");
  } catch (const host::HostError& e) {
    return e.what();
  }
  return "no error";
}

// The limit is inclusive: 1048576 bytes are read, 1048577 are refused.
TEST_F(FilesTest, AFileIsReadWholeUpToItsLimitAndRefusedPastIt) {
  constexpr std::uint64_t MIB = 1u << 20;
  const fs::path at_limit = dir / "at_limit.cfg";
  const fs::path past = dir / "past.cfg";
  std::ofstream(at_limit, std::ios::binary) << std::string(MIB, 'a');
  std::ofstream(past, std::ios::binary) << std::string(MIB + 1, 'b');

  const std::vector<std::uint8_t> whole = host::read_file(at_limit.string(), MIB, "a panel file");
  // Stops the test on a wrong size, since back() on an empty vector is undefined.
  ASSERT_EQ(whole.size(), MIB);
  EXPECT_EQ(whole.back(), 'a');
  // The same file passes here, so the limit for text files lies above the 1 MiB used in this test.
  EXPECT_EQ(host::read_text_file(past.string(), "a panel file").size(), MIB + 1);

  struct Case {
    std::string path;
    std::string error;
  };
  // A folder gets the same message as a missing file, as neither can be read as one.
  const Case cases[] = {
      {past.string(), past.string() + ": holds more than 1 MiB, more than a panel file may"},
      // Endless: stopped at the limit rather than read until memory runs out.
      {"/dev/zero", "/dev/zero: holds more than 1 MiB, more than a panel file may"},
      {(dir / "missing.cfg").string(),
       (dir / "missing.cfg").string() + ": cannot read it; check that the file exists"},
      {dir.string(), dir.string() + ": cannot read it; check that the file exists"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_error(c.path, MIB), c.error) << c.path;
}

}  // namespace
