// Closing every open modeless box, at shut-down and before a new debuggee is loaded. Window thread.
#include "inspect/var_select_win32.h"
#include "ui/backtrack_win32.h"
#include "ui/small_dialogs_win32.h"

namespace sextant {

void BX_CLOSING() {
    for (HWND box : {HFINDBX, SAVEBX, HELPBX})
        if (box) SendMessageA(box, WM_CLOSE, 0, 0);
    BCKTRK_CLOSE();
}

}  // namespace sextant
