// Tooltips: one tooltip window for the whole program, a tool per control. Window thread.
#pragma once

#include <windows.h>

#include <string>

namespace sextant {

// The single tooltip window, null until the first tool is registered. Owned by the window of the
// first control's parent (the main window), so it goes with it.
extern HWND UI_HTOOLTIP;

// Registers `control` with `text`; a non-empty title becomes the title of the tooltip window, shared
// by every tool, with `icon` (0 none). Creates UI_HTOOLTIP on the first call; returns it.
HWND UI_CREATETOOLTIPS(HWND control, const std::string& text, const std::string& title = "", int icon = 0);
// Replaces the text of the control's tool; a non-empty title is set as above.
void UI_UPDATETOOLTIP(HWND tooltip, HWND control, const std::string& text, const std::string& title = "",
                      int icon = 0);

}  // namespace sextant
