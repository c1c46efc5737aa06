// The PanelTone that check plants for its safe-loading and lifecycle runs: the Windows build's
// own DLL, carried inside panel_host.
#pragma once

#include <span>

namespace host::linux_x86 {

std::span<const unsigned char> panel_tone_bytes();

}  // namespace host::linux_x86
