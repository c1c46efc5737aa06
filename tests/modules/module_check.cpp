// Checks built modules as the host and Windows will see them: one line per named check, pass or
// fail with the reason, and the module's size without its resources. Exit status 1 on any failure.
//
//   module_check [--expect NAME,NAME,...] PATH...   (a PATH may be a folder: every .gau in it)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/pe/load_gate.h"
#include "host/pe/pe_image.h"
#include "host/pe/start_up_rule.h"
#include "project_version.h"

namespace {

// Parses each module file into a PE image and holds its exports, imports, version and resources
// against fixed expectations. main gathers the paths and the expected names, then passes the
// sorted paths one by one to check_module, which hands each verdict to a Report. Expected names
// are struck off as their files are checked, and whatever remains counts as a failure.
constexpr std::uint32_t RT_BITMAP_TYPE = 2;
constexpr std::uint32_t RT_VERSION_TYPE = 16;
constexpr std::uint32_t LANGUAGE_EN_US = 1033;

std::string version_text(std::uint32_t ms, std::uint32_t ls) {
  std::ostringstream s;
  s << (ms >> 16) << '.' << (ms & 0xFFFF) << '.' << (ls >> 16) << '.' << (ls & 0xFFFF);
  return s.str();
}

struct Report {
  bool failed = false;
  void line(bool ok, const char* name, const std::string& detail) {
    std::printf("  %s  %-18s %s\n", ok ? "pass" : "FAIL", name, detail.c_str());
    // Once set, the flag stays set, so a later pass cannot hide an earlier failure.
    failed = failed || !ok;
  }
};

bool check_module(const std::filesystem::path& path) {
  std::printf("%s\n", path.filename().string().c_str());
  Report report;
  const pe::ReadResult read = pe::read(path.string());
  if (!read.image) {
    report.line(false, "pe32-dll", read.error);
    return false;
  }
  const pe::Image& image = *read.image;
  // The gate every loader asks, and the host's rule of system DLLs: the same verdicts as check's.
  const std::string machine = host::machine_problem(image);
  report.line(machine.empty(), "pe32-dll", machine.empty() ? "32-bit x86 DLL" : machine);

  const std::string file_name = path.filename().string();
  report.line(
      image.export_name == file_name && path.extension() == ".gau", "export-name",
      "export directory names \"" + image.export_name + "\", file is \"" + file_name + "\"");

  std::string exports;
  bool exports_ok = image.exports.size() == 2;
  for (const pe::Export& e : image.exports) {
    const pe::Section* section = image.section_of(e.rva);
    const bool data = section != nullptr && !section->executable();
    exports += (exports.empty() ? "" : ", ") + (e.name.empty() ? "(no name)" : e.name) + " @" +
               std::to_string(e.ordinal) + (data ? "" : " (not data)");
    const bool expected =
        (e.ordinal == 1 && e.name == "Linkage") || (e.ordinal == 2 && e.name == "ImportTable");
    exports_ok = exports_ok && expected && data;
  }
  report.line(exports_ok, "exports",
              (exports.empty() ? "none" : exports) + "; expected Linkage @1, ImportTable @2");

  std::string imports;
  bool imports_ok = true;
  for (const std::string& dll : image.imported_dlls) {
    const bool system = host::is_system_dll(dll);
    imports += (imports.empty() ? "" : ", ") + dll + (system ? "" : " (not a system DLL)");
    imports_ok = imports_ok && system;
  }
  report.line(imports_ok, "system-imports", imports.empty() ? "none" : imports);
  const std::optional<std::string> start_up = pe::start_up_problem(image);
  report.line(!start_up, "no-start-up", start_up.value_or("no TLS, no constructor sections"));

  const pe::Resource* version = image.find_resource(RT_VERSION_TYPE, 1);
  std::string version_detail = "no version resource with id 1";
  bool version_ok = false;
  if (version != nullptr) {
    const auto info = pe::parse_version(version->data);
    if (!info) {
      version_detail = "version resource does not parse";
    } else {
      const std::string file_v = version_text(info->file_version_ms, info->file_version_ls);
      const std::string product_v =
          version_text(info->product_version_ms, info->product_version_ls);
      const std::string product = info->value_of("ProductName").value_or("(none)");
      const std::string project_v = std::string(PROJECT_VERSION) + ".0";
      version_ok = version->language == LANGUAGE_EN_US && file_v == project_v &&
                   product_v == project_v && product == "Flightsimulator gauge";
      version_detail = "language " + std::to_string(version->language) + ", file " + file_v +
                       ", product " + product_v + ", product name \"" + product + "\"";
    }
  }
  report.line(version_ok, "version", version_detail);

  std::size_t bitmaps = 0;
  bool languages_ok = image.named_resources == 0;
  for (const pe::Resource& r : image.resources) {
    languages_ok = languages_ok && r.language == LANGUAGE_EN_US;
    bitmaps += r.type == RT_BITMAP_TYPE ? 1 : 0;
  }
  report.line(languages_ok, "resource-language",
              std::to_string(image.resources.size()) + " resources (" + std::to_string(bitmaps) +
                  " bitmaps), all by number in language 1033");

  const std::uint64_t resources = image.resource_bytes();
  std::printf("  size  %-18s %llu bytes without resources (file %llu, .rsrc %llu)\n",
              "code-and-data", static_cast<unsigned long long>(image.file_size - resources),
              static_cast<unsigned long long>(image.file_size),
              static_cast<unsigned long long>(resources));
  return !report.failed;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> modules;
  std::set<std::string> expected;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--expect" && i + 1 < argc) {
      std::stringstream names(argv[++i]);
      for (std::string name; std::getline(names, name, ',');) {
        // Empty pieces are dropped, so "a,,b" expects a.gau and b.gau.
        if (!name.empty()) expected.insert(name + ".gau");
      }
    } else if (std::filesystem::is_directory(arg)) {
      // Looks at the folder's direct entries only, not at subfolders.
      for (const auto& entry : std::filesystem::directory_iterator(arg)) {
        if (entry.path().extension() == ".gau") modules.push_back(entry.path());
      }
    } else {
      // A path named outright is taken whatever its extension; check_module then fails it if that
      // is not .gau.
      modules.push_back(arg);
    }
  }
  // Expected names without any path are still a valid run, in which every one of them is reported
  // as missing. Status 2 keeps wrong usage apart from a failed check.
  if (modules.empty() && expected.empty()) {
    std::fprintf(stderr,
                 "module_check: no modules given; usage: module_check [--expect N,...] PATH...\n");
    return 2;
  }
  // Folder iteration has no defined order; sorting keeps the output the same from run to run.
  std::sort(modules.begin(), modules.end());
  bool ok = true;
  for (const auto& m : modules) {
    // The call stands before && so that every module is checked even after one has failed.
    ok = check_module(m) && ok;
    // Struck off whether or not the checks passed, because the list only asks that the file was
    // there.
    expected.erase(m.filename().string());
  }
  for (const std::string& missing : expected) {
    std::printf("%s\n  FAIL  %-18s expected module was not built\n", missing.c_str(), "present");
    ok = false;
  }
  return ok ? 0 : 1;
}
