// The hover over a tree item that opens a show/expand window. Window thread.
#include "inspect/shwexp_hover_win32.h"

#include "engine/engine_lock.h"
#include "inspect/shwexp_box_win32.h"

namespace sextant {

namespace {

// Opens a window in two steps: the tooltip call remembers the tree and item and starts a timer,
// and the timer call acts only if the mouse is still on that item. Both variables are shared by
// all trees, so a newer item displaces one still waiting.
HWND hovered_tree = nullptr;
HTREEITEM hovered_item = nullptr;  // the item hovered last: the same one opens nothing twice in a row

HTREEITEM ItemUnderMouse(HWND tree) {
    TVHITTESTINFO hit{};
    GetCursorPos(&hit.pt);
    ScreenToClient(tree, &hit.pt);
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

}  // namespace

void SHWEXP_HOVER_TIP(HWND owner, HWND tree, HTREEITEM item, bool enabled) {
    if (!enabled || !item || (item == hovered_item && tree == hovered_tree)) return;
    hovered_tree = tree;
    hovered_item = item;
    SetTimer(owner, SHWEXP_HOVER_TIMER_ID, SHWEXP_HOVER_MS, nullptr);
}

bool SHWEXP_HOVER_TIMER(HWND owner, UINT_PTR id) {
    if (id != SHWEXP_HOVER_TIMER_ID) return false;
    // A Windows timer repeats until killed, and this one must fire once per hover.
    KillTimer(owner, id);
    EngineHold hold;
    HWND tree = hovered_tree;
    if (!tree || !IsWindow(tree) || ItemUnderMouse(tree) != hovered_item) return true;
    // Selected first, because both SHWEXP_NEW and the Replace command work on the tree's selected
    // item.
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hovered_item));
    SendMessageA(tree, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(hovered_item));
    const bool replace = SHWEXP_OF_TREE(tree) != 0 && GetKeyState(VK_SHIFT) < 0;
    if (replace)
        SendMessageA(owner, WM_COMMAND, MAKEWPARAM(ID_SHW_REPLACE, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(owner, ID_SHW_REPLACE)));
    else
        SHWEXP_NEW(tree);
    return true;
}

}  // namespace sextant
