/*
 * Judges the module file from its parsed PE image, without loading it. An unreadable image fails
 * the first check and skips the others, so the report still has a row for each. Otherwise every
 * check adds its own result and a failure does not stop the next one. Only the version check,
 * which comes last, returns early.
 */
#include "host/check/structure_checks.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "host/basics/numbers.h"
#include "host/basics/text.h"
#include "host/pe/load_gate.h"
#include "host/pe/start_up_rule.h"

namespace host {
namespace {

// The number under which Windows files version resources, RT_VERSION.
constexpr std::uint32_t RT_VERSION_TYPE = 16;

constexpr const checks::Check& file_check = checks::named("structure.file");
constexpr const checks::Check& machine_check = checks::named("structure.machine");
constexpr const checks::Check& export_name_check = checks::named("structure.export-name");
constexpr const checks::Check& exports_check = checks::named("structure.exports");
constexpr const checks::Check& imports_check = checks::named("structure.imports");
constexpr const checks::Check& start_up_check = checks::named("structure.start-up");
constexpr const checks::Check& version_check = checks::named("structure.version");

std::string dotted(std::uint32_t ms, std::uint32_t ls) {
  return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
         std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF);
}

}  // namespace

void structure_checks(const StructureInput& in, CheckReport& report) {
  const pe::ReadResult& read = *in.read;
  if (!read.image) {
    report.add(file_check, Verdict::fail, read.error);
    for (const checks::Check& check : checks::ALL) {
      // Compared by address, so the file check, already reported as failed, is not added a second
      // time.
      if (check.part != Part::structure || &check == &file_check) continue;
      report.add(check.name, "read from the PE image", Verdict::skip, "the file is no PE image");
    }
    return;
  }
  const pe::Image& image = *read.image;
  report.add(file_check, Verdict::pass,
             std::to_string(image.file_size) + " bytes, " + std::to_string(image.sections.size()) +
                 " sections");

  // An empty string means that no problem was found.
  const std::string machine = machine_problem(image);
  report.add(machine_check, machine.empty() ? Verdict::pass : Verdict::fail, machine);

  // The gauge's own name decides when the records gave one. Otherwise the file name stands in:
  // "zep_k_throttle.gau" loses its extension and gets ".gau" back. A name without a dot is kept
  // whole, as substr then runs to the end.
  const std::string expected =
      (in.gauge_name.empty() ? in.file_name.substr(0, in.file_name.find_last_of('.'))
                             : in.gauge_name) +
      ".gau";
  const bool name_ok = image.export_name == expected;
  report.add(
      export_name_check, name_ok ? Verdict::pass : Verdict::fail,
      "\"" + image.export_name + "\"" + (name_ok ? "" : ", expected \"" + expected + "\"") +
          (in.gauge_name.empty() ? " (gauge name unknown: compared with the file name)" : ""));

  std::vector<std::string> export_names;
  // There must be exactly two exports, so a further one fails even when both required ones are
  // right.
  bool exports_ok = image.exports.size() == 2;
  for (const pe::Export& e : image.exports) {
    const pe::Section* section = image.section_of(e.rva);
    // An address that lies in no section counts as not data, the same as one in executable code.
    const bool data = section != nullptr && !section->executable();
    export_names.push_back((e.name.empty() ? "(no name)" : e.name) + " @" +
                           std::to_string(e.ordinal) + (data ? "" : " (not data)"));
    // The ordinal and the name must match as a pair, but the two exports may come in either order.
    exports_ok =
        exports_ok && data &&
        ((e.ordinal == 1 && e.name == "Linkage") || (e.ordinal == 2 && e.name == "ImportTable"));
  }
  report.add(exports_check, exports_ok ? Verdict::pass : Verdict::fail,
             (export_names.empty() ? "no exports" : join(export_names, ", ")) +
                 (exports_ok ? "" : "; export Linkage @1 DATA and ImportTable @2 DATA only"));

  std::vector<std::string> imports;
  // Stays true for a file that imports nothing, which passes as "none". One DLL outside the system
  // set is enough to fail, and the list still names them all.
  bool imports_ok = true;
  for (const std::string& dll : image.imported_dlls) {
    const bool system = is_system_dll(dll);
    imports.push_back(dll + (system ? "" : " (not a system DLL)"));
    imports_ok = imports_ok && system;
  }
  report.add(imports_check, imports_ok ? Verdict::pass : Verdict::fail,
             (imports.empty() ? "none" : join(imports, ", ")) +
                 (imports_ok ? "" : "; link the runtime statically (-static)"));

  // Holds a text only when there is a problem, so a value here means failure.
  const std::optional<std::string> start_up = pe::start_up_problem(image);
  report.add(start_up_check, start_up ? Verdict::fail : Verdict::pass, start_up.value_or(""));

  const pe::Resource* version = image.find_resource(RT_VERSION_TYPE, 1);
  if (version == nullptr) {
    report.add(version_check, Verdict::fail,
               "no version resource (type 16, id 1); add a VERSIONINFO to the module's .rc");
    return;
  }
  const std::optional<pe::VersionInfo> info = pe::parse_version(version->data);
  if (!info) {
    report.add(version_check, Verdict::fail,
               "the version resource does not parse as VS_VERSIONINFO");
    return;
  }
  // Parsing is enough to pass: the version numbers and product name are shown but not judged, and
  // a missing ProductName shows as empty.
  report.add(version_check, Verdict::pass,
             "file " + dotted(info->file_version_ms, info->file_version_ls) + ", product \"" +
                 info->value_of("ProductName").value_or("") + "\", language " +
                 std::to_string(version->language));
}

}  // namespace host
