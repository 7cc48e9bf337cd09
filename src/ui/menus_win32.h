// The pop-up menus of the main window: their handles (created once by MENU_SET, destroyed with
// the main window), the items with their shortcut labels, relabelling, item states and showing a
// menu at the cursor. Window thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "ui/shortcut_keys.h"

namespace sextant {

// MENUROOT is a menu bar never attached to a window; it holds MENUEDIT ("Not seen"). Submenus:
// MENUEDIT2 in MENUEDIT, MENUVAR2..MENUVAR5 in MENUVAR.
extern HMENU MENUROOT, MENUEDIT, MENUEDIT2, MENUVAR, MENUVAR2, MENUVAR3, MENUVAR4, MENUVAR5, MENUWATCH,
    MENUPROC, MENUTHREAD, MENUTOOLS;

// The handle of a menu of the layout; null before MENU_SET.
HMENU MENU_HANDLE(MENUID menu);

// Creates every menu and item in layout order and the shortcut table with the default keys.
// Items whose command has no operation are grayed (MENU_ENABLE keeps them so).
void MENU_SET();
// Destroys the twelve menus (the submenus go with the menus holding them).
void MENU_DESTROY();

// Appends a string item labelled text + the key text, with its shortcut entry.
void MENU_OPTION(HMENU menu, int32_t id, const std::string& text, int32_t key);
// Replaces the text of the item with that command id; false when there is none.
bool MENU_CHG(HMENU menu, int32_t id, const std::string& text);
// The item's text (at most 99 characters) before its first tab.
std::string MENU_GETTXT(HMENU menu, int32_t id);
// Rewrites a label with its current shortcut: with a text, `key` is a command id and the last
// entry of that id is used; without, `key` is the entry index and the item keeps its text.
void MENU_UPDATE(int32_t key, const std::string& text);

// Enables or grays the item with that command id in `menu` (and its submenus). An item whose
// command has no operation stays gray.
void MENU_ITEM_ENABLE(HMENU menu, int32_t id, bool enabled);
// The same for the submenu header at `position` of `menu`: enabled only if asked and the submenu
// holds an item that has an operation.
void MENU_SUB_ENABLE(HMENU menu, int32_t position, bool enabled);

// Shows `menu` at the cursor, owned by `owner`, with right-button tracking; a null message is
// posted to the owner afterwards so that the menu closes cleanly.
void MENU_POPUP(HMENU menu, HWND owner);

}  // namespace sextant
