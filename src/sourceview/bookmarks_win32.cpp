// Bookmarks in the pane shown and their drop-down list, and the notes box's time-stamped notes.
// Window thread.
#include <windows.h>

#include <richedit.h>

#include <ctime>

#include "core/messages.h"
#include "debuginfo/tables.h"
#include "inspect/var_select.h"
#include "sourceview/bookmarks.h"
#include "sourceview/marks_win32.h"
#include "sourceview/source_panes.h"
#include "sourceview/source_panes_win32.h"
#include "ui/command_ids.h"
#include "ui/display_state.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"

namespace sextant {

namespace {

void WalkItemsEnable(bool on) {
    MENU_ITEM_ENABLE(MENUEDIT, CMD_BMKNEXT, on);
    MENU_ITEM_ENABLE(MENUEDIT, CMD_BMKPREV, on);
}

// The list's entry that carries slot `slot`; -1 when none does.
int ListEntryOf(int32_t slot) {
    const auto count = static_cast<int>(SendMessageA(BMKH, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (SendMessageA(BMKH, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == slot) return i;
    return -1;
}

// The caret at the start of line `line`, scrolled `lines` lines and fully to the left.
void CaretToLine(HWND pane, int32_t line, int32_t lines) {
    SendMessageA(pane, EM_LINESCROLL, static_cast<WPARAM>(-500), lines);
    const LRESULT start = SendMessageA(pane, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    SendMessageA(pane, EM_SETSEL, static_cast<WPARAM>(start), start);
}

void WrapAround(HWND pane, bool next) {
    if (!UI_QUESTION("Goto next/prev bookmark",
                     "End/beginning of file reached\rDo you want to move at beginning/end ?",
                     SX_MB_YESNO | SX_MB_ICONQUESTION))
        return;
    const auto first = static_cast<int32_t>(SendMessageA(pane, EM_GETFIRSTVISIBLELINE, 0, 0));
    const auto count = static_cast<int32_t>(SendMessageA(pane, EM_GETLINECOUNT, 0, 0));
    if (next)
        CaretToLine(pane, 0, -first);
    else
        CaretToLine(pane, count - 1, count - DSPSIZE - first);
    SetFocus(pane);
}

}  // namespace

void BMK_TGL() {
    HWND pane = RICHEDITCUR;
    if (!pane) return;
    const int32_t L = PANE_CARET_LINE(pane) + 1;
    const BMK_TOGGLED done = BMK_TOGGLE(L, SHWTAB);
    switch (done.kind) {
        case BMK_TOGGLED::REMOVED:
            SendMessageA(BMKH, CB_DELETESTRING, static_cast<WPARAM>(ListEntryOf(done.slot)), 0);
            SendMessageA(BMKH, CB_SETCURSEL, 0, 0);
            if (BMKCPT == 0) WalkItemsEnable(false);
            return;
        case BMK_TOGGLED::ADDED: {
            const std::string label = BMK_LABEL(NAME_EXTRACT(SOURCE[static_cast<size_t>(SHWTAB.load())]), L,
                                                PANE_LINE(pane, L - 1, 100));
            const LRESULT entry =
                SendMessageA(BMKH, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
            SendMessageA(BMKH, CB_SETITEMDATA, static_cast<WPARAM>(entry), done.slot);
            if (BMKCPT == 1) {
                SendMessageA(BMKH, CB_SETCURSEL, 0, 0);
                WalkItemsEnable(true);
            }
            return;
        }
        case BMK_TOGGLED::FULL:
            UI_MESSAGE("Set bookmark", "No free slot, delete one existing");
            return;
    }
}

void BMK_GOTO(int32_t DIRECT) {
    HWND pane = RICHEDITCUR;
    if (!pane) return;
    const bool next = DIRECT == -1;
    const int32_t found = BMK_NEAREST(PANE_CARET_LINE(pane) + 1, SHWTAB, next);
    if (found != 0)
        SEL_LINE(found - 1, 0, 0, pane, -1);
    else
        WrapAround(pane, next);
}

void BMK_PICK(int32_t entry) {
    const LRESULT slot = SendMessageA(BMKH, CB_GETITEMDATA, static_cast<WPARAM>(entry), 0);
    if (slot < 1 || slot > BMKMAX || BMK[static_cast<size_t>(slot)].NTAB == -1) return;
    const TBMK& mark = BMK[static_cast<size_t>(slot)];
    if (mark.NTAB != SHWTAB) EXRICHEDIT(mark.NTAB);
    if (HWND pane = RICHEDITCUR) SEL_LINE(mark.NLINE - 1, 0, 0, pane, -1);
}

void BMK_CLEAR() {
    BMK_RESET();
    SendMessageA(BMKH, CB_RESETCONTENT, 0, 0);
    WalkItemsEnable(false);
}

void NOTES_ADD() {
    HWND pane = RICHEDITCUR;
    if (!pane || !DBGEDIT1) return;
    std::string text = PANE_SELTEXT(pane, NOTE_MAX);
    if (text.empty()) text = PANE_LINE(pane, PANE_CARET_LINE(pane), FOCUS_LINEMAX);
    // The pane ends its lines with a carriage return alone; the notes box needs both characters.
    for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 2))
        if (at + 1 >= text.size() || text[at + 1] != '\n') text.insert(at + 1, "\n");
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_s(&when, &now);
    const std::string note = NOTE_TEXT(text, when);
    const int end = GetWindowTextLengthA(DBGEDIT1);
    SendMessageA(DBGEDIT1, EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageA(DBGEDIT1, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(note.c_str()));
}

}  // namespace sextant
