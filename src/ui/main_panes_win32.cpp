// The source panes RICHEDIT[0..1000]: created when first needed rather than all 1001 at start-up
// (creating them costs most of a second under Wine and most programs have a few sources), all at the
// place the layout gives them. Created and moved on the window thread; any thread may ask for one.
#include <windows.h>

#include <richedit.h>

#include "ui/display_state.h"
#include "ui/main_window_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_fonts_win32.h"
#include "ui/ui_richedit_win32.h"
#include "ui/window_call_win32.h"

namespace sextant {

namespace {

std::array<std::atomic<HWND>, RICHEDIT_COUNT> panes{};

// Window thread only.
RECT place{3, 65, 3 + 475, 65 + 363};
HFONT pane_font = nullptr;

constexpr DWORD PANE_STYLE = WS_CHILD | WS_HSCROLL | WS_VSCROLL | ES_WANTRETURN | ES_READONLY | ES_NOHIDESEL |
                             ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;

}  // namespace

HWND RICHEDIT_FIND(int index) {
    if (index < 0 || index >= RICHEDIT_COUNT) return nullptr;
    return panes[index].load();
}

HWND RICHEDIT_PANE(int index) {
    if (index < 0 || index >= RICHEDIT_COUNT) return nullptr;
    if (HWND pane = panes[index].load()) return pane;
    HWND created = nullptr;
    WINDOW_CALL(WINDMAIN, [&created, index] { created = RICHEDIT_CREATE(index); });
    return created;
}

HWND RICHEDIT_CREATE(int index) {
    if (index < 0 || index >= RICHEDIT_COUNT) return nullptr;
    if (HWND pane = panes[index].load()) return pane;
    HWND pane = UI_RICHEDIT("", WINDMAIN, ID_SOURCEPANE, place.left, place.top, place.right - place.left,
                            place.bottom - place.top, PANE_STYLE, UI_EDGE);
    if (!pane) return nullptr;
    if (!pane_font) pane_font = FONTHDL.get();
    SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(pane_font), 0);
    // Every key and mouse message of the pane is reported to the main window.
    SendMessageA(pane, EM_SETEVENTMASK, 0, ENM_KEYEVENTS | ENM_MOUSEEVENTS);
    int tab_every = 8;  // dialog units
    SendMessageA(pane, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab_every));
    SendMessageA(pane, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(CLRRICHEDIT));
    // NOTE(2026-12-22): Wine 8's Rich Edit accepts the margin but lays the text out without it.
    SendMessageA(pane, EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(10, 0));
    panes[index].store(pane);
    return pane;
}

HWND RICHEDIT_RENEW(int index) {
    if (index < 0 || index >= RICHEDIT_COUNT) return nullptr;
    HWND old = panes[index].exchange(nullptr);
    HWND pane = RICHEDIT_CREATE(index);
    if (!old) return pane;
    if (RICHEDITCUR == old) RICHEDITCUR = pane;
    if (pane && IsWindowVisible(old)) ShowWindow(pane, SW_SHOW);
    DestroyWindow(old);
    return pane;
}

void RICHEDIT_MOVE(int last, int x, int y, int w, int h, bool repaint) {
    place = RECT{x, y, x + w, y + h};
    if (last >= RICHEDIT_COUNT) last = RICHEDIT_COUNT - 1;
    for (int i = 0; i <= last; ++i)
        if (HWND pane = panes[i].load()) MoveWindow(pane, x, y, w, h, repaint);
}

void RICHEDIT_SETFONT(HFONT font) {
    pane_font = font;
    for (auto& slot : panes)
        if (HWND pane = slot.load()) SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

}  // namespace sextant
