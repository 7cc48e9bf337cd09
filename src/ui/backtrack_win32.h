// Call backtracking and chaining: locating a procedure or the line that called an instance, the
// modeless windows "Proc Backtracking" (caller by caller) and "Proc call chaining" (a thread's
// whole chain as a list), one at a time. Window thread, under the engine's lock.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace sextant {

extern HWND BCKTRKBX;                  // the open backtracking or chaining window; null when none
extern uint32_t THID;                  // chaining: the thread shown
extern std::vector<int32_t> PROCRSAV;  // chaining: the PROCR index of each row
extern int32_t SELITEM, LASTITEM;      // chaining: the row of the starting instance, the last row

// "Locate proc (source)" on the selected item of the tree shown.
void PROC_LOC();
// On the selected item of the procedure/variable tree: 1 "Locate calling line", 2 backtracking,
// 3 chaining.
void PROC_LOCCALL(int mode);
// Unless a window is open: BCKTRKPR = k and the window of `mode` opens (1 backtracking, 2 chaining).
void BCKTRK_LAUNCH(int32_t k, int mode);
// Closes the open window, if any.
void BCKTRK_CLOSE();

INT_PTR CALLBACK BCKTRK1_BOX(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK BCKTRK2_BOX(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace sextant
