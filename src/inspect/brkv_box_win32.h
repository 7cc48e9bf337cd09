// Break on value on the windows: BRKV_SET from the variable tree or the label, and the modal
// dialog "Test for break on value" that edits BRKV2. Window thread.
#pragma once

#include <windows.h>

namespace sextant {

// Mode 0 removes the condition; 1 prepares one on the variable selected in `tree` and opens the
// dialog; 2 opens the dialog on the active condition.
void BRKV_SET(int mode, HWND owner, HWND tree);
// The dialog on BRKV2, modal over `owner`.
void BRKV_BOXOPEN(HWND owner);
INT_PTR CALLBACK BRKV_BOX(HWND box, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace sextant
