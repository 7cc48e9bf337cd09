// Settings applied to the windows at once (see settings_apply_win32.h). Window thread.
#include "ui/settings_apply_win32.h"

#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include "sourceview/keyword_scan.h"
#include "sourceview/source_panes_win32.h"
#include "ui/display_state.h"
#include "ui/main_window_win32.h"
#include "ui/settings_state.h"
#include "ui/ui_tooltips_win32.h"

namespace sextant {

// Passes changed settings on to windows that already exist. The globals are stored first, because
// the steps that follow work from them and not from the arguments.
void FONT_CHANGE(const std::string& name, int32_t size) {
    if (!name.empty()) FONTNAME = name;
    if (size != 0) FONTSIZE = size;
    FONT_APPLY();
    if (HGLTFLAG == -1) HGLT_ALL();
}

// Pane indexes with no window are skipped.
void PANES_BACKGROUND() {
    for (int i = 0; i < RICHEDIT_COUNT; ++i)
        if (HWND pane = RICHEDIT_FIND(i))
            SendMessageA(pane, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(CLRRICHEDIT));
}

void TOOLTIPS_ACTIVATE() {
    // FLAGTOOLTIP holds -1 for on, so the comparison turns it into the 0 or 1 sent as the
    // message's flag.
    if (UI_HTOOLTIP) SendMessageA(UI_HTOOLTIP, TTM_ACTIVATE, FLAGTOOLTIP != 0, 0);
}

}  // namespace sextant
