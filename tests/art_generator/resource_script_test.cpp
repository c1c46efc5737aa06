// Each module's bitmaps.rc names every bitmap of the module, by id, in US English, at the absolute
// path of its file; and windres turns it into exactly those resources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>

#include "tests/art_generator/art_files.h"
#include "tests/art_generator/bitmap_catalogue.h"
#include "tests/art_generator/shell_word.h"
#include "tests/support/scratch_folder.h"

namespace art_test {
namespace {

// An id the catalogue lists twice for a module counts once here, and a module it doesn't list
// gives an empty set.
std::set<int> expected_ids(const std::string& module) {
  std::set<int> ids;
  for (const ExpectedBitmap& e : expected_bitmaps()) {
    if (e.module == module) ids.insert(e.id);
  }
  return ids;
}

std::filesystem::path script_path(const std::string& module) {
  return art_dir() / module / "bitmaps.rc";
}

// The parameter is a module name; each test body runs once per name.
class ResourceScript : public ::testing::TestWithParam<std::string> {};

TEST_P(ResourceScript, SetsUsEnglishThenNamesEachBitmapOnceByAbsolutePath) {
  const std::string& module = GetParam();
  std::ifstream in(script_path(module));
  ASSERT_TRUE(in) << script_path(module);
  std::string line;
  // Standing first, the LANGUAGE statement governs all the resources after it. Its two numbers
  // pack into 0x01 << 10 | 0x09 = 1033, the language the compiled resources must carry.
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "LANGUAGE 0x09, 0x01");

  // Group 1 is the id, group 2 the path between the quotes. The whole line has to match, so a
  // blank line or a trailing space is a failure too.
  const std::regex bitmap_line(R"re(^(\d+) BITMAP "([^"]+)"$)re");
  // A multiset keeps repeats: a script naming id 5 twice gives {5, 5}, which fails against the
  // single 5 expected.
  std::multiset<int> ids;
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_match(line, m, bitmap_line)) {
      ADD_FAILURE() << "not a bitmap line: '" << line << "'";
      continue;
    }
    const int id = std::stoi(m[1]);
    const std::filesystem::path file = m[2].str();
    ids.insert(id);
    EXPECT_TRUE(file.is_absolute()) << file;
    EXPECT_EQ(file, bitmap_path(module, id));
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  }
  const std::set<int> expected = expected_ids(module);
  EXPECT_EQ(ids, std::multiset<int>(expected.begin(), expected.end()));
}

// One resource of a 32-bit .res file, as windres writes it.
struct Resource {
  int type;
  int name;
  int language;
  std::vector<std::uint8_t> data;
};

// Bounds-checked through at(), which throws past the end. The top byte is made unsigned before its
// shift, because 0x80 << 24 does not fit in an int.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
         static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

// Types and names are numeric here (0xFFFF then the number); anything else is reported as -1.
std::vector<Resource> read_res(const std::vector<std::uint8_t>& bytes) {
  std::vector<Resource> out;
  std::size_t at = 0;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t data_size = le32(bytes, at);
    const std::uint32_t header_size = le32(bytes, at + 4);
    const auto ordinal = [&](std::size_t p) {
      return le16(bytes, p) == 0xFFFF ? static_cast<int>(le16(bytes, p + 2)) : -1;
    };
    Resource r;
    r.type = ordinal(at + 8);
    r.name = ordinal(at + 12);
    // The language is found from the header's end, where two 4-byte fields follow it: 2 + 4 + 4 =
    // 10. With a numeric type and name the header is 32 bytes, so it lies at offset 22.
    r.language = le16(bytes, at + header_size - 10);
    const std::size_t data = at + header_size;
    r.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(data),
                  bytes.begin() + static_cast<std::ptrdiff_t>(data + data_size));
    // A 32-bit .res opens with an entry that has no data; dropping it leaves only real resources.
    if (data_size > 0) out.push_back(std::move(r));
    // Entries start on 4-byte boundaries: a 32-byte header and 65 bytes of data from offset 0 end
    // at 97, and the next entry is at 100.
    at = (data + data_size + 3) / 4 * 4;
  }
  return out;
}

TEST_P(ResourceScript, CompilesToItsBitmapsInLanguage1033) {
  const std::string windres = RESOURCE_COMPILER;
  if (windres.empty()) GTEST_SKIP() << "no windres on this machine";
  const std::string& module = GetParam();
  const test_support::ScratchFolder scratch{"art_test"};
  const std::filesystem::path res = scratch.path() / (module + ".res");
  const std::string command = quoted(windres) + " -O res -i " +
                              quoted(script_path(module).string()) + " -o " + quoted(res.string());
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  constexpr int RT_BITMAP = 2;
  // The checks in the loop see only resources that are present; comparing the collected ids
  // afterwards finds a missing one.
  std::set<int> ids;
  for (const Resource& r : read_res(read_file(res))) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.type, RT_BITMAP);
    EXPECT_EQ(r.language, 1033);
    ids.insert(r.name);
    // A bitmap resource is its file without the 14-byte file header.
    const std::vector<std::uint8_t> file = read_file(bitmap_path(module, r.name));
    EXPECT_EQ(r.data, std::vector<std::uint8_t>(file.begin() + 14, file.end()));
  }
  EXPECT_EQ(ids, expected_ids(module));
}

INSTANTIATE_TEST_SUITE_P(EveryModule, ResourceScript, ::testing::ValuesIn(modules()));

}  // namespace
}  // namespace art_test
