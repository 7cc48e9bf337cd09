// The notifications and pop-up menus of the main window's controls, the shortcut lookup and the
// check boxes of the trees. Window thread.
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include "core/messages.h"
#include "engine/engine_state.h"
#include "engine/proc_tracking.h"
#include "inspect/shwexp_hover_win32.h"
#include "inspect/dump_win32.h"
#include "inspect/var_select_win32.h"
#include "inspect/var_tree_win32.h"
#include "inspect/watches.h"
#include "inspect/watches_win32.h"
#include "sourceview/source_panes_win32.h"
#include "ui/backtrack_win32.h"
#include "ui/dispatch_win32.h"
#include "ui/main_window_win32.h"
#include "ui/main_wndproc_win32.h"
#include "ui/menus_win32.h"
#include "ui/settings_state.h"
#include "ui/thread_tree_win32.h"

namespace sextant {

namespace {

bool Down(int vk) { return GetKeyState(vk) < 0; }

// The shortcut lookup of a tree's key-down, limited to the tree's own menu.
LRESULT TreeKey(LPARAM lparam, HMENU menu) {
    const auto* key = reinterpret_cast<const NMTVKEYDOWN*>(lparam);
    return SHCUT_KEYDOWN(key->wVKey, reinterpret_cast<MENUHANDLE>(menu));
}

// A click on a tree: on an item's check box, the change is handled once the tree has made it.
void TreeClick(HWND tree, WPARAM which) {
    TVHITTESTINFO hit{};
    const DWORD at = GetMessagePos();
    hit.pt = {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    ScreenToClient(tree, &hit.pt);
    SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.hItem && (hit.flags & TVHT_ONITEMSTATEICON))
        PostMessageA(WINDMAIN, MSG_TREECHECK, which, reinterpret_cast<LPARAM>(hit.hItem));
}

// The tab of the right-hand trees changed: that tree is shown.
void TreeTab() {
    HWND shown = TVIEWCUR;
    if (shown) ShowWindow(shown, SW_HIDE);
    HWND focus = RICHEDITCUR;
    switch (SendMessageA(HTAB2, TCM_GETCURSEL, 0, 0)) {
        case 1:
            shown = TVIEWPRC;
            PROC_SH();
            focus = TVIEWPRC;
            break;
        case 2:
            shown = TVIEWTHD;
            break;
        case 3:
            shown = TVIEWWCH;
            break;
        default:
            shown = TVIEWVAR;
            break;
    }
    TVIEWCUR = shown;
    if (focus) SetFocus(focus);
    ShowWindow(shown, SW_SHOW);
}

// Alt+click on a variable of the variable tree watches it: the item under the mouse is selected
// first, as the click itself selects it only after this notification.
void WatchClicked() {
    TVHITTESTINFO hit{};
    const DWORD at = GetMessagePos();
    hit.pt = {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    ScreenToClient(TVIEWVAR, &hit.pt);
    HTREEITEM item = TreeView_HitTest(TVIEWVAR, &hit);
    if (!item || !(hit.flags & TVHT_ONITEM)) return;
    TreeView_SelectItem(TVIEWVAR, item);
    if (VAR_FIND2(TVIEWVAR) != -1) WATCH_SET();
}

// Every key and mouse event of a source pane: the keys reach the shortcuts, Ctrl and left Alt
// with a click show or watch the variable under the caret. The pane still handles the event.
LRESULT PaneFilter(const MSGFILTER& filter) {
    HWND pane = RICHEDITCUR;
    if (pane && GetFocus() != pane) SetFocus(pane);
    if (filter.msg == WM_KEYDOWN) {
        SendMessageA(WINDMAIN, WM_KEYDOWN, filter.wParam, filter.lParam);
    } else if (filter.msg == WM_LBUTTONUP) {
        if (Down(VK_CONTROL))
            VAR_TIP(1);
        else if (Down(VK_LMENU))
            VAR_TIP(2);
    }
    return 0;
}

}  // namespace

LRESULT SHCUT_KEYDOWN(int32_t vk, MENUHANDLE menu) {
    const int32_t code = SHCUT_CODE(vk, Down(VK_CONTROL), Down(VK_MENU), Down(VK_SHIFT));
    const int32_t entry = menu ? SHCUT_FIND(code, menu) : SHCUT_FIND(code);
    if (entry < 0) return 0;
    const TSHCUT& e = SHCUT[static_cast<size_t>(entry)];
    // Exactly enabled and not checked; the search ends at the first entry with the code.
    if (GetMenuState(reinterpret_cast<HMENU>(e.SCMENU), static_cast<UINT>(e.SCIDNT), MF_BYCOMMAND) != 0)
        return 0;
    SendMessageA(WINDMAIN, WM_COMMAND, static_cast<WPARAM>(e.SCIDNT), 0);
    return -1;
}

LRESULT WNDPROC_NOTIFY(const NMHDR& header, LPARAM lparam) {
    switch (header.idFrom) {
        case ID_SOURCEPANE:
            if (header.code == EN_MSGFILTER) return PaneFilter(*reinterpret_cast<const MSGFILTER*>(lparam));
            return 0;
        case ID_TABSOURCES:
            if (header.code == TCN_SELCHANGE) {
                const int32_t source =
                    SOURCE_OF_TAB(static_cast<int32_t>(SendMessageA(HTAB1, TCM_GETCURSEL, 0, 0)));
                if (source >= 0) EXRICHEDIT(source);
            }
            return 0;
        case ID_TABTREES:
            if (header.code == TCN_SELCHANGE) TreeTab();
            return 0;
        case ID_TREEVAR:
            if (header.code == NM_CLICK && Down(VK_MENU)) WatchClicked();
            if (header.code == TVN_KEYDOWN) return TreeKey(lparam, MENUVAR);
            if (header.code == TVN_GETINFOTIPA)
                SHWEXP_HOVER_TIP(WINDMAIN, TVIEWVAR, reinterpret_cast<const NMTVGETINFOTIPA*>(lparam)->hItem,
                                 FLAGHOVER != 0);
            return 0;
        case ID_TREEPRC:
            if (header.code == NM_CLICK) TreeClick(TVIEWPRC, 2);
            if (header.code == NM_DBLCLK) PROC_LOC();
            if (header.code == TVN_KEYDOWN) {
                // Shift alone, when it is no shortcut, locates the procedure.
                const LRESULT fired = TreeKey(lparam, MENUPROC);
                if (!fired && reinterpret_cast<const NMTVKEYDOWN*>(lparam)->wVKey == VK_SHIFT) PROC_LOC();
                return fired;
            }
            return 0;
        case ID_TREETHD:
            if (header.code == NM_CLICK) TreeClick(TVIEWTHD, 3);
            if (header.code == TVN_KEYDOWN) return TreeKey(lparam, MENUTHREAD);
            return 0;
        case ID_TREEWCH:
            if (header.code == TVN_KEYDOWN) return TreeKey(lparam, MENUWATCH);
            return 0;
        case ID_DUMP:
            DUMP_NOTIFY(header, lparam);
            return 0;
        default:
            return 0;
    }
}

void WNDPROC_CONTEXTMENU(HWND control) {
    if (!control) return;
    if (control == RICHEDITCUR) {
        MENU_POPUP(MENUEDIT, WINDMAIN);
    } else if (control == TVIEWVAR) {
        MENU_POPUP(MENUVAR, WINDMAIN);
    } else if (control == TVIEWPRC) {
        MENU_POPUP(MENUPROC, WINDMAIN);
    } else if (control == TVIEWTHD) {
        MENU_POPUP(MENUTHREAD, WINDMAIN);
    } else if (control == LISTVIEW1) {
        if (PRUN != 0) DUMP_BOXOPEN();
        PostMessageA(WINDMAIN, WM_NULL, 0, 0);
    } else if (control == TVIEWWCH) {
        if (WTCHCPT != 0)
            MENU_POPUP(MENUWATCH, WINDMAIN);
        else
            UI_MESSAGE("Context menu for watched var list", "Watched var list is empty\rNothing to do");
    } else {
        for (int32_t slot = 0; slot < WTCHLABELS; ++slot)
            if (control == WTCHLBL[slot]) WATCH_DEL(slot);
    }
}

void WNDPROC_TREECHECK(WPARAM tree, HTREEITEM item) {
    if (!item) return;
    if (tree != 2) {
        SendMessageA(TVIEWTHD, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        THREAD_CHECK(item);
        return;
    }
    SendMessageA(TVIEWPRC, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    const auto state = static_cast<UINT>(
        SendMessageA(TVIEWPRC, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_STATEIMAGEMASK));
    PROC_ACTIV(reinterpret_cast<TVHANDLE>(item), static_cast<int>(state >> 12));
}

}  // namespace sextant
