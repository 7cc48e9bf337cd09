// BUT_ENABLE and MENU_ENABLE: the enable rules applied to the toolbar buttons, the status bar and
// the pop-up menus. Window thread (the debug thread's calls reach it through the view).
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/toolbar_state.h"

namespace sextant {

// The buttons and the status bar by RUNTYPE and STOPCODE; stopped, also the thread, source,
// procedure and timer parts, and the window brought forward.
void BUT_ENABLE();
// The menu items by PRUN, the watch count, PROCNB and the breakpoint count.
void MENU_ENABLE();

// The menus and the states of a window with no program: the view's hooks, MENU_SET, BUT_ENABLE, MENU_ENABLE,
// the tools item "Hide log file" grayed, and the buttons whose command has no operation disabled.
void UI_STATE_INIT();

// The state MENU_ENABLE reads, taken now.
TDEBUGSTATE DEBUG_STATE_NOW();
// The toolbar button of a command id, null for an id without one.
HWND TOOLBAR_BUTTON(int32_t id);

}  // namespace sextant
