// The index boxes and the array-tracking commands on real windows. Window thread.
#pragma once

#include <windows.h>

#include <cstdint>

namespace sextant {

// Control ids of a box (the "Apply", "--" and "+" buttons all have id 1, told apart by window).
enum : int {
    ID_INDEX_BUTTONS = 1,
    ID_INDEX_LABEL = 101,
    ID_INDEX_UPDATE = 333,
    ID_INDEX_AUTO = 555,
    ID_INDEX_LIST = 600,
    ID_INDEX_ROWP,
    ID_INDEX_ROWL,
    ID_INDEX_PAGEP,
    ID_INDEX_PAGEL,
    ID_INDEX_COLP,
    ID_INDEX_COLL,
    ID_INDEX_BLOCKP,
    ID_INDEX_BLOCKL,
};

// "Select index": a modeless box on the selection of the variable tree.
void INDEX_OPEN();
// The controls of slot k's box: the up-down of dimension d, "Apply", "--", "+", the list.
HWND INDEX_UPDOWN(int32_t k, int32_t d);
HWND INDEX_BUTTON(int32_t k, int which);  // 0 "Apply", 1 "--", 2 "+"
HWND INDEX_LISTVIEW(int32_t k);
// Each box whose list follows the stops gets "Update" (the debuggee just stopped).
void INDEX_STOP();
// Closes every box.
void INDEX_CLOSE_ALL();

// The commands of the "Array tracking" submenu on the selection of the variable tree.
void ARRAY_TRACKING(int32_t id);

}  // namespace sextant
