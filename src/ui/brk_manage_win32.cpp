// The dialog "Manage breakpoints". Each row remembers the line of its breakpoint, not its entry:
// entries move down when one before them is deleted. Window thread.
#include "ui/brk_manage_win32.h"

#include <richedit.h>

#include <array>
#include <utility>

#include "engine/breakpoints.h"
#include "sourceview/source_panes_win32.h"
#include "ui/main_window_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"

namespace sextant {

namespace {

// Row r (1-based) shows the breakpoint on line .first of source .second; 0 once deleted.
std::array<std::pair<uint32_t, int32_t>, BRKMAX + 1> rows;

// What the pane of the breakpoint's source holds on its line (at most 406 characters).
std::string LineText(const TBREAKOL& b) {
    HWND pane = RICHEDIT_FIND(b.ISRC);
    if (!pane || b.NLINE < 1) return {};
    char buffer[408] = {};
    *reinterpret_cast<WORD*>(buffer) = 406;  // EM_GETLINE reads the buffer's size from its first word
    const LRESULT got = SendMessageA(pane, EM_GETLINE, b.NLINE - 1, reinterpret_cast<LPARAM>(buffer));
    // EM_GETLINE writes no terminating null, so the count it returns sets the length; 0 or a count
    // above 406 gives an empty string.
    std::string text(buffer, static_cast<size_t>(got > 0 && got <= 406 ? got : 0));
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

// Looks up the row's line and source anew on each call, since an index kept from earlier may by
// now name another breakpoint. A row out of range or emptied gives 0, and callers then leave the
// breakpoint table alone.
int32_t EntryOfRow(int r) {
    if (r < 1 || r > BRKMAX || rows[static_cast<size_t>(r)].first == 0) return 0;
    return BRK_FIND(rows[static_cast<size_t>(r)].first, rows[static_cast<size_t>(r)].second);
}

bool RowEnabled(int32_t k) {
    std::lock_guard<std::mutex> g(BRK_LOCK());
    return BRK_ENABLED(BRKOL[static_cast<size_t>(k)].TYP);
}

void Relabel(HWND dialog, int r) {
    // The caption names what a click will do, not the present state: an enabled breakpoint shows
    // DSB. A row without an entry keeps its caption.
    if (const int32_t k = EntryOfRow(r))
        SetDlgItemTextA(dialog, BRKMNG_ENABLE + r, RowEnabled(k) ? "DSB" : "ENB");
}

void HideRow(HWND dialog, int r) {
    // Row 3 owns controls 903, 913 and 923. They are hidden, not destroyed, and the other rows
    // keep their places and ids.
    for (int base : {BRKMNG_DELETE, BRKMNG_LABEL, BRKMNG_ENABLE})
        ShowWindow(GetDlgItem(dialog, base + r), SW_HIDE);
    rows[static_cast<size_t>(r)] = {0, 0};
}

void Open(HWND dialog) {
    const UI_SCALE s = UI_DLGSCALE(dialog);
    // The array outlives the dialog, so rows left from an earlier opening are cleared first.
    rows.fill({0, 0});
    const int32_t n = BRKNB;
    for (int32_t k = 1; k <= n; ++k) {
        TBREAKOL b;
        {
            // Copied under the lock, which is released before LineText sends a message to the pane
            // and the controls are made.
            std::lock_guard<std::mutex> g(BRK_LOCK());
            b = BRKOL[static_cast<size_t>(k)];
        }
        rows[static_cast<size_t>(k)] = {b.NLINE, b.ISRC};
        // Rows 13 units apart: ten rows and the buttons fit in the dialog's height.
        const int y = 13 * k - 10;
        UI_BUTTON("X", dialog, BRKMNG_DELETE + k, s.X(2), s.Y(y), s.X(12), s.Y(11));
        UI_BUTTON(BRK_ENABLED(b.TYP) ? "DSB" : "ENB", dialog, BRKMNG_ENABLE + k, s.X(16), s.Y(y), s.X(20),
                  s.Y(11));
        UI_LABEL(BRK_ROW_LABEL(k, LineText(b)), dialog, BRKMNG_LABEL + k, s.X(40), s.Y(y + 1), s.X(286),
                 s.Y(10));
    }
    // The buttons sit below the last possible row, however many are filled: with ten rows y is
    // 138, and they end at 150 of the dialog's 170 units.
    const int y = 13 * BRKMAX + 8;
    UI_BUTTON("Close", dialog, BRKMNG_CLOSE, s.X(2), s.Y(y), s.X(60), s.Y(12));
    UI_BUTTON("Delete all", dialog, BRKMNG_DELALL, s.X(70), s.Y(y), s.X(60), s.Y(12));
    UI_BUTTON("Disable all", dialog, BRKMNG_DISALL, s.X(138), s.Y(y), s.X(60), s.Y(12));
    UI_BUTTON("Enable all", dialog, BRKMNG_ENBALL, s.X(206), s.Y(y), s.X(60), s.Y(12));
}

void ShowLine(int r) {
    if (EntryOfRow(r) == 0) return;
    const auto [nline, isrc] = rows[static_cast<size_t>(r)];
    EXRICHEDIT(isrc);
    SEL_LINE(static_cast<int32_t>(nline) - 1, 0, STYLE_NONE, RICHEDITCUR, -1);
}

void Command(HWND dialog, int id) {
    // Rows count from 1, so a base id itself is no row of its range. With ten rows, 910 is the
    // delete button of row 10 and the labels begin at 911, hence the strict lower bounds.
    if (id > BRKMNG_DELETE && id <= BRKMNG_DELETE + BRKMAX) {
        const int r = id - BRKMNG_DELETE;
        if (const int32_t k = EntryOfRow(r)) BRK_DEL(k);
        HideRow(dialog, r);
        if (BRKNB == 0) EndDialog(dialog, 0);
    } else if (id > BRKMNG_LABEL && id <= BRKMNG_LABEL + BRKMAX) {
        ShowLine(id - BRKMNG_LABEL);
    } else if (id > BRKMNG_ENABLE && id <= BRKMNG_ENABLE + BRKMAX) {
        const int r = id - BRKMNG_ENABLE;
        if (const int32_t k = EntryOfRow(r)) BRK_TOGGLE(k);
        Relabel(dialog, r);
    } else if (id == BRKMNG_DELALL) {
        BRK_DEL_ALL();
        EndDialog(dialog, 0);
    } else if (id == BRKMNG_DISALL || id == BRKMNG_ENBALL) {
        BRK_ENABLE_ALL(id == BRKMNG_ENBALL);
        for (int r = 1; r <= BRKMAX; ++r) Relabel(dialog, r);
    } else if (id <= BRKMNG_DELETE || id == BRKMNG_CLOSE) {
        // Ids up to 900 include IDCANCEL, which the dialog manager sends on Esc, so that key
        // closes the dialog too.
        EndDialog(dialog, 0);
    }
}

}  // namespace

INT_PTR CALLBACK BRK_MANAGE(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Open(dialog);
            return TRUE;
        case WM_COMMAND:
            Command(dialog, LOWORD(wparam));
            return TRUE;
        case WM_CLOSE:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

void BRK_MANAGE_OPEN(const std::string& title) { UI_MDIALOG(BRK_MANAGE, title, WINDMAIN, 500, 8, 330, 170); }

}  // namespace sextant
