/*
 * Turns a parse result into a refusal sentence or leave to load, and separately answers whether a
 * DLL name belongs to Windows. load_refusal first sorts the failed reads by how far the reader
 * got, then asks machine_problem about an image that was read whole.
 */
#include "host/pe/load_gate.h"

#include <cstdio>
#include <set>

#include "host/basics/text.h"

namespace host {
namespace {

constexpr std::uint16_t MACHINE_X86 = 0x14C;

}  // namespace

std::string machine_problem(const pe::Image& image) {
  if (image.machine != MACHINE_X86) {
    char machine[8];
    std::snprintf(machine, sizeof machine, "0x%04x", image.machine);
    return std::string("machine ") + machine + "; build the gauge for 32-bit x86";
  }
  return image.is_dll() ? "" : "the image is not a DLL";
}

std::optional<std::string> load_refusal(const pe::ReadResult& read) {
  // A set is_image means the headers and section table were accepted and a later check failed, so
  // the file is called refused, not foreign.
  if (!read.image && read.is_image) return read.error + "; the module is not loaded";
  if (!read.image) return "is not a 32-bit x86 Windows module (" + read.error + ")";
  const std::string machine = machine_problem(*read.image);
  if (!machine.empty()) return "is not a 32-bit x86 Windows DLL (" + machine + ")";
  return std::nullopt;
}

bool is_system_dll(const std::string& name) {
  static const std::set<std::string> system = {
      "kernel32.dll", "user32.dll",   "gdi32.dll",    "advapi32.dll", "msvcrt.dll",
      "ntdll.dll",    "shell32.dll",  "ole32.dll",    "oleaut32.dll", "winmm.dll",
      "comctl32.dll", "comdlg32.dll", "version.dll",  "ws2_32.dll",   "msimg32.dll",
      "imm32.dll",    "shlwapi.dll",  "ucrtbase.dll", "dsound.dll",   "ddraw.dll",
      "d3d9.dll",     "opengl32.dll", "uxtheme.dll",  "psapi.dll",    "setupapi.dll"};
  const std::string n = lower(name);
  // API set names, such as api-ms-win-crt-runtime-l1-1-0.dll, are matched by their prefix.
  return system.contains(n) || n.starts_with("api-ms-win-");
}

}  // namespace host
