// Opening show/expand windows by hovering: 700 ms over the same item of the variable tree or of a
// show/expand tree opens a window for it; in a show/expand tree, Shift held at that moment makes
// it replace that window's root instead. Window thread.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace sextant {

// The hover timer's id on the window that owns the tree.
constexpr UINT_PTR SHWEXP_HOVER_TIMER_ID = 1;
constexpr UINT SHWEXP_HOVER_MS = 700;

// The tree asked for the tooltip of `item` (TVN_GETINFOTIP): the timer starts unless that item
// was the last one hovered. Nothing happens while hovering is switched off.
void SHWEXP_HOVER_TIP(HWND owner, HWND tree, HTREEITEM item, bool enabled);
// The owner's timer `id` fired: true when it was the hover timer, which then opens the window
// when the mouse is still on the item.
bool SHWEXP_HOVER_TIMER(HWND owner, UINT_PTR id);

}  // namespace sextant
