// Rich Edit helpers: creating a Rich Edit 2.0 control and setting its character colours.
// Window thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace sextant {

// Loads "RICHED20.DLL" if it is not loaded yet (a failure is reported and creation goes on, giving a
// null handle). The text is not used: the window text stays empty.
HWND UI_RICHEDIT(const std::string& text, HWND parent, int id, int x, int y, int w, int h, DWORD style = 0,
                 DWORD exstyle = 0);

// Ranges of UI_SETCOLOR.
constexpr int UI_RANGE_DEFAULT = 0;
constexpr int UI_RANGE_ALL = 1;
constexpr int UI_RANGE_SELECTION = 2;
constexpr int UI_RANGE_WORD = 3;  // the selection and the word
// Kinds of UI_SETCOLOR.
constexpr int UI_COLOR_AUTO = 1;
constexpr int UI_COLOR_BOLDUNDERLINE = 2;
constexpr int UI_COLOR_PLAIN = 3;

// Sets colour, bold, italic and underline at once on the range. -1 on success; 0 (after the message
// "Set color format") when the control refuses.
int UI_SETCOLOR(HWND richedit, int range, uint32_t colour, int kind);

}  // namespace sextant
