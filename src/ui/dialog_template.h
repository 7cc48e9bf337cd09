// The bytes of the in-memory template every dialog is built from: the system's DLGTEMPLATE head,
// no menu, the default class, the title, no controls. Portable, so that its layout is checked
// without a window; the window layer converts the title and hands the bytes to the system.
// Window thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sextant {

// The extended style every dialog gets: a tool window, kept off the task bar.
constexpr uint32_t DLG_EXSTYLE_TOOLWINDOW = 0x00000080;
// The head's size: style, extended style (32 bits each), item count, x, y, cx, cy (16 bits each).
constexpr size_t DLG_HEADSIZE = 18;
// Room beyond the title the block always has, zero-filled.
constexpr size_t DLG_SPARE = 256;

// The template for a dialog titled `title` (UTF-16) at x, y of size cx x cy dialog units,
// little-endian as the system reads it: the head, a 0 menu word and a 0 class word, the title and
// its terminating 0 from the zero fill. The extended style always has the tool-window bit.
std::vector<uint8_t> DLG_TEMPLATE_BYTES(const std::u16string& title, int x, int y, int cx, int cy,
                                        uint32_t style, uint32_t exstyle);

}  // namespace sextant
