// Closing every open modeless box, at shut-down and before a new debuggee is loaded. Window thread.
#include "inspect/index_box_win32.h"
#include "inspect/shwexp_box_win32.h"
#include "inspect/dump_win32.h"
#include "inspect/var_select_win32.h"
#include "sourceview/marks_win32.h"
#include "ui/backtrack_win32.h"
#include "ui/small_dialogs_win32.h"

namespace sextant {

void BX_CLOSING() {
    for (HWND box : {HFINDBX, HDUMPBX, SAVEBX, HELPBX, FOCUSBX})
        if (box) SendMessageA(box, WM_CLOSE, 0, 0);
    INDEX_CLOSE_ALL();
    SHWEXP_DEL();
    BCKTRK_CLOSE();
}

}  // namespace sextant
