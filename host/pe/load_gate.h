// What a loader may be given: the PE reader's verdict on a file before anything maps or runs it.
// Every platform's loader and `check` ask the same gate, so a file is refused in the same words.
#pragma once

#include <optional>
#include <string>

#include "host/pe/pe_image.h"

namespace host {

// Why no loader may be given this file, as the rest of a line that starts with the file's name:
// it is no PE image, the reader found its structure wrong (a section, a directory, a table or a
// name that a loader could follow out of bounds or read two ways: "bitmap 0x1200: its data lies
// outside the module; ..."), or it is not an x86 DLL. Nullopt when it may. Every command that
// loads a module asks this first, on every host; `check` skips loading with the same reason.
std::optional<std::string> load_refusal(const pe::ReadResult& read);

// What keeps the image from being a 32-bit x86 DLL; empty when nothing does.
std::string machine_problem(const pe::Image& image);

// Whether a DLL of this name is part of every Windows installation (case ignored).
bool is_system_dll(const std::string& name);

}  // namespace host
