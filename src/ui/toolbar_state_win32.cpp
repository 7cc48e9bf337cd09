// The enable rules applied: toolbar buttons, status bar parts and menu items. Window thread.
#include "ui/toolbar_state_win32.h"

#include <commctrl.h>

#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/engine_state.h"
#include "engine/threads.h"
#include "engine/wide_text_win32.h"
#include "inspect/watches.h"
#include "ui/command_ids.h"
#include "ui/dispatch_win32.h"
#include "ui/gui_view_win32.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"

namespace sextant {

namespace {

// SendMessageW returns only after the text is handled, so the temporary wide string lives long
// enough; a posted message would carry a dangling pointer.
void StatusPart(int part, const std::string& text) {
    if (DBGSTATUS)
        SendMessageW(DBGSTATUS, SB_SETTEXTW, static_cast<WPARAM>(part),
                     reinterpret_cast<LPARAM>(TEXT_WIDE(text).c_str()));
}

// THREADCUR is read once, so the index checked is the index used. Without a valid current thread
// the id is 0.
uint32_t CurrentThreadId() {
    const int32_t cur = THREADCUR;
    return THREAD_VALID(cur) ? THREAD[static_cast<size_t>(cur)].ID : 0;
}

}  // namespace

// The class check rejects a child window that has the id but is not a button. It ignores case, as
// the system class is registered as "Button".
HWND TOOLBAR_BUTTON(int32_t id) {
    HWND window = WINDMAIN ? GetDlgItem(WINDMAIN, id) : nullptr;
    if (!window) return nullptr;
    char cls[16] = {};
    GetClassNameA(window, cls, sizeof cls);
    return lstrcmpiA(cls, "button") == 0 ? window : nullptr;
}

void BUT_ENABLE() {
    const TBUTRULE rule = BUT_RULE(RUNTYPE, STOPCODE);
    for (int i = 0; i < RUNBUTTON_COUNT; ++i) {
        const BUTSTATE state = rule.BUT[static_cast<size_t>(i)];
        if (state == BUTSTATE::KEPT) continue;
        const int32_t id = RUNBUTTON_ID[static_cast<size_t>(i)];
        // A button is enabled only if the rule allows it and its command has an operation;
        // disabling needs no such check.
        if (HWND button = TOOLBAR_BUTTON(id))
            EnableWindow(button, state == BUTSTATE::ENABLED && DISPATCH_HAS(id));
    }
    if (rule.SETSTATUS) StatusPart(0, rule.STATUS);
    // In other modes parts 1 to 4 keep the texts of the last stop.
    if (!rule.STOPPED) return;
    const auto parts = STATUS_STOPPED(CurrentThreadId(), PROCSV, FASTTIMER);
    for (size_t i = 0; i < parts.size(); ++i) StatusPart(static_cast<int>(i) + 1, parts[i]);
    FRGROUND();
}

// MENU_ENABLE has no rule for the three items grayed singly below, so its later calls leave them
// as they are.
void UI_STATE_INIT() {
    GUI_VIEW_INIT();
    MENU_SET();
    BUT_ENABLE();
    MENU_ENABLE();
    MENU_ITEM_ENABLE(MENUTOOLS, CMD_LOGHIDE, false);
    // Walking through bookmarks is gray while there are none.
    MENU_ITEM_ENABLE(MENUEDIT, CMD_BMKNEXT, false);
    MENU_ITEM_ENABLE(MENUEDIT, CMD_BMKPREV, false);
    // The buttons BUT_ENABLE never touches, when their command has no operation in this build.
    for (int32_t id : {CMD_RESTART, CMD_LASTEXES, CMD_ATTACH, CMD_FILE, CMD_NOTES, CMD_TOOLS, CMD_UPDATE,
                       CMD_ENLARGESOURCE, CMD_ENLARGETREES, CMD_ENLARGEMEMORY}) {
        // Only ever disables: a button whose command has an operation keeps its state.
        if (HWND button = TOOLBAR_BUTTON(id); button && !DISPATCH_HAS(id)) EnableWindow(button, FALSE);
    }
}

TDEBUGSTATE DEBUG_STATE_NOW() {
    TDEBUGSTATE s;
    s.PRUN = PRUN;
    s.PROCNB = PROCNB;
    s.WTCHCPT = WTCHCPT;
    s.BRKNB = BRKNB;
    return s;
}

// A rule with a position addresses a submenu header, which has no id; position 0 is valid, hence
// the test for >= 0.
void MENU_ENABLE() {
    for (const TMENURULE& r : MENU_RULE(DEBUG_STATE_NOW())) {
        HMENU menu = MENU_HANDLE(r.MENU);
        if (r.POS >= 0)
            MENU_SUB_ENABLE(menu, r.POS, r.ENABLED);
        else
            MENU_ITEM_ENABLE(menu, r.ID, r.ENABLED);
    }
}

}  // namespace sextant
