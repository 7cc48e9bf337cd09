// The value editor: the modal dialog "Edit var value (Be carefull)" on VARFIND, with the chain of
// a pointer's addresses, the range check of the typed value, the write into the stopped debuggee
// and the refresh of every view. Window thread.
#pragma once

#include <windows.h>

namespace sextant {

// Opens the editor over `owner` on VARFIND (filled by a successful VAR_FIND2); a string or a
// record is refused with a message (a string's memory is dumped instead).
void EDIT_OPEN(HWND owner);
INT_PTR CALLBACK EDIT_BOX(HWND box, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace sextant
