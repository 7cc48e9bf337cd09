// The window procedure of the main window and its parts. Window thread.
// Its name hides the Windows type WNDPROC inside namespace sextant wherever this header is included:
// code there that needs the type writes ::WNDPROC.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>

#include "ui/shortcut_keys.h"

namespace sextant {

LRESULT CALLBACK WNDPROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Private message the window posts to itself after a click on a check box of a tree: wParam 2 the
// procedure tree, 3 the thread tree; lParam the item.
constexpr UINT MSG_TREECHECK = WM_USER + 100;

// The shortcut of virtual key `vk` with the modifiers held now: the first entry with that code
// (among the entries of `menu` only, when it is not 0) fires its command if its item is enabled
// and not checked. -1 when a command was sent, else 0.
LRESULT SHCUT_KEYDOWN(int32_t vk, MENUHANDLE menu = 0);

// The parts of WNDPROC: notifications of the controls, the pop-up menu of a control, a check box
// clicked in a tree, the hover timer.
LRESULT WNDPROC_NOTIFY(const NMHDR& header, LPARAM lparam);
void WNDPROC_CONTEXTMENU(HWND control);
void WNDPROC_TREECHECK(WPARAM tree, HTREEITEM item);

}  // namespace sextant
