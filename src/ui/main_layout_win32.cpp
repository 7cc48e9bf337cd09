// Layout of the main window for each DSPTYP, the text size of the source pane, the mini window, the
// fonts applied after a setting changed, and bringing the window forward. Window thread.
#include <windows.h>

#include <algorithm>
#include <cmath>

#include "debuginfo/tables.h"
#include "inspect/dump.h"
#include "ui/display_state.h"
#include "ui/main_window_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_fonts_win32.h"

namespace sextant {

namespace {

constexpr int TABS_Y = 46;
constexpr int TABS_H = 20;
constexpr int PANES_Y = 66;
constexpr int ROW_H = 18;          // current line, bookmarks, watches, break on var
constexpr int DUMP_H = 37;         // memory dump in the normal layout
constexpr int DUMP_HEADER_H = 23;  // the enlarged dump's lines: its height less the header, by line
constexpr int DUMP_LINE_H = 15;
constexpr int BELOW_PANES = 196;  // client height not given to the panes in the normal layout
constexpr int BELOW_ENLARGED = 84;
constexpr int NOTES_H = 112;

constexpr int MINI_X = 50, MINI_Y = 50, MINI_W = 456, MINI_H = 45;

int Fraction(int whole, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(whole) * numerator / denominator));
}

void Move(HWND control, int x, int y, int w, int h, bool repaint = true) {
    if (control) MoveWindow(control, x, y, w, h, repaint);
}

void MoveTrees(int x, int y, int w, int h, bool repaint) {
    for (HWND tree : {TVIEWVAR, TVIEWPRC, TVIEWTHD, TVIEWWCH}) Move(tree, x, y, w, h, repaint);
}

void MoveTabs(int w) {
    int left = Fraction(w, 3, 5);
    Move(HTAB1, 0, TABS_Y, left, TABS_H);
    Move(HTAB2, left, TABS_Y, Fraction(w, 2, 5), TABS_H);
}

// Normal layout: sources left, trees right, then bookmarks, watches, break on var and the dump; the
// bottom 21 pixels stay for the status bar. The pane height goes negative in a very small window and
// is used as it comes.
void LayoutNormal(int w, int h) {
    MoveTabs(w);
    int left = Fraction(w, 3, 5);
    int p = h - BELOW_PANES;
    RICHEDIT_MOVE(RICHEDIT_COUNT - 1, 0, PANES_Y, left, p, false);
    MoveTrees(left, PANES_Y, Fraction(w, 2, 5), p, false);
    int y = PANES_Y + p;
    Move(BMKH, 0, y, w, ROW_H);
    y += ROW_H;
    int half = Fraction(w, 1, 2);
    Move(WTCHLBL[0], 0, y, half, ROW_H);
    Move(WTCHLBL[1], half, y, half, ROW_H);
    y += ROW_H;
    Move(WTCHLBL[2], 0, y, half, ROW_H);
    Move(WTCHLBL[3], half, y, half, ROW_H);
    y += ROW_H;
    Move(BRKVHND, 0, y, w, ROW_H);
    y += ROW_H;
    Move(LISTVIEW1, 0, y, w, DUMP_H);
    DUMPLIG = 1;
}

void LayoutNotes(int w, int h) {
    MoveTabs(w);
    int left = Fraction(w, 3, 5);
    int p = h - BELOW_PANES;
    RICHEDIT_MOVE(SOURCENB, 0, PANES_Y, left, p, true);
    MoveTrees(left, PANES_Y, Fraction(w, 2, 5), p, true);
    Move(DBGEDIT1, 0, PANES_Y + p, w, NOTES_H);
}

}  // namespace

void DSP_SIZE() {
    if (DSPTYP >= DSPTYP_MINI || !WINDMAIN) return;
    RECT client{};
    GetClientRect(WINDMAIN, &client);
    int w = client.right, h = client.bottom;
    if (w == 0 && h == 0) return;  // minimised
    Move(HCURLINE, 0, 28, w, ROW_H);
    switch (DSPTYP.load()) {
        case DSPTYP_NORMAL:
            LayoutNormal(w, h);
            break;
        case DSPTYP_SOURCE:
            Move(HTAB1, 0, TABS_Y, w, TABS_H);
            RICHEDIT_MOVE(RICHEDIT_COUNT - 1, 0, PANES_Y, w, h - BELOW_ENLARGED, true);
            break;
        case DSPTYP_TREES:
            Move(HTAB2, 0, TABS_Y, w, TABS_H);
            MoveTrees(0, PANES_Y, w, h - BELOW_ENLARGED, true);
            break;
        case DSPTYP_NOTES:
            LayoutNotes(w, h);
            break;
        case DSPTYP_MEMORY:
            Move(LISTVIEW1, 0, TABS_Y, w, h - 66);
            DUMPLIG = std::max(1, (h - 66 - DUMP_HEADER_H) / DUMP_LINE_H);
            break;
        default:
            break;
    }
    if (DBGSTATUS) SendMessageA(DBGSTATUS, WM_SIZE, 0, 0);
}

void DSP_SIZECALC() {
    HWND pane = RICHEDITCUR;
    if (!pane) return;
    RECT format{};
    SendMessageA(pane, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const TEXTMETRICA metrics = UI_FONT_METRICS(pane, FONTHDL.get());
    if (metrics.tmHeight <= 0) {
        DSPSIZE = 10;
        return;
    }
    DSPSIZE = (format.bottom - format.top) / metrics.tmHeight;
    if (metrics.tmAveCharWidth > 0) DSPWIDTH = (format.right - format.left) / metrics.tmAveCharWidth - 4;
}

void DSP_MINI() {
    if (!WINDMAIN) return;
    if (DSPTYP < DSPTYP_MINI) {
        // Nothing is laid out while the mini window is on: only the step .. kill buttons and the top
        // of the current-line label stay in its 456 x 45 pixels.
        DSPTYP += DSPTYP_MINI;
        GetWindowRect(WINDMAIN, &RECSAV);
        UI_MODSTYLE(WINDMAIN, 0, WS_OVERLAPPEDWINDOW, 0);
        HBRSH.reset(CreateSolidBrush(RGB(255, 0, 0)));
        SetClassLongPtrA(WINDMAIN, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(HBRSH.get()));
        // NOTE(2026-12-22): raising the owned popups first (the tooltip windows) leaves the window itself
        // below the topmost band under Wine 8; the tooltips raise themselves when they show.
        SetWindowPos(WINDMAIN, HWND_TOPMOST, MINI_X, MINI_Y, MINI_W, MINI_H,
                     SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    } else {
        DSPTYP -= DSPTYP_MINI;
        SetClassLongPtrA(WINDMAIN, GCLP_HBRBACKGROUND,
                         reinterpret_cast<LONG_PTR>(GetStockObject(WHITE_BRUSH)));
        HBRSH.reset();
        UI_MODSTYLE(WINDMAIN, WS_OVERLAPPEDWINDOW, 0, 0);
        SetWindowPos(WINDMAIN, HWND_NOTOPMOST, RECSAV.left, RECSAV.top, RECSAV.right - RECSAV.left,
                     RECSAV.bottom - RECSAV.top, 0);
    }
    InvalidateRect(WINDMAIN, nullptr, TRUE);
}

void FRGROUND() {
    if (!WINDMAIN) return;
    SetForegroundWindow(WINDMAIN);
    FLASHWINFO flash{sizeof flash, WINDMAIN, FLASHW_CAPTION, 1, 0};
    FlashWindowEx(&flash);
}

void FONT_APPLY() {
    const std::string face = UI_FONT_FACE(FONTNAME);
    FontHandle normal = UI_SET_FONT(face, FONTSIZE, FW_NORMAL, false, false, false);
    FontHandle bold = UI_SET_FONT(face, FONTSIZE, 600, false, false, false);
    for (HWND tree : {TVIEWVAR, TVIEWPRC, TVIEWTHD, TVIEWWCH})
        if (tree) SendMessageA(tree, WM_SETFONT, reinterpret_cast<WPARAM>(normal.get()), TRUE);
    RICHEDIT_SETFONT(bold.get());
    // The controls hold the new fonts before the old ones are deleted.
    FONTHDL = std::move(normal);
    FONTBOLD = std::move(bold);
    DSP_SIZECALC();
}

}  // namespace sextant
