// The string commands on real windows: the whole string in the list window, the modal character
// window and the byte array / zstring switch. Window thread.
#pragma once

#include <windows.h>

#include "inspect/string_show.h"

namespace sextant {

// The character window's controls.
enum : int {
    ID_CHAR_EDIT = 100,
    ID_CHAR_LENGTH = 200,
    ID_CHAR_APPLY = 1000,
    ID_CHAR_FIRST = 1001,
    ID_CHAR_LAST = 1002,
    ID_CHAR_BACK = 1003,
    ID_CHAR_AHEAD = 1004,
};

// "Show z/w/string" on the selection of `tree`.
void STRING_SH(HWND tree);
// "Show char at position" on the selection of `tree`: the modal character window.
void CHAR_SH(HWND tree);
// The character window while it is open (null otherwise), with its state and up-down.
extern HWND HCHARBX;
extern TCHARBOX CHARBOX;
extern HWND HCHARUPDOWN;
// "Change (u)byte<>zstring type" on the selection of the variable tree; the tree is refreshed.
void ZSTRINGBYTE_EXCHANGE();

}  // namespace sextant
