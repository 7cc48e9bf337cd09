// The focus box: fourteen lines around one line of a source, moved up and down, and optionally
// following the line being executed. Window thread.
#include "sourceview/bookmarks.h"
#include "sourceview/marks_win32.h"
#include "sourceview/source_panes.h"
#include "ui/main_window_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"
#include "ui/ui_fonts_win32.h"

namespace sextant {

HWND FOCUSBX = nullptr;
int32_t FLAGFOLLOW = 0;

namespace {

constexpr int ID_FOCUS_EDIT = 101;
constexpr int ID_FOCUS_FOLLOW = 992;
constexpr int ID_FOCUS_UP = 993;
constexpr int ID_FOCUS_DOWN = 994;
// Sent to the box at each new current line while it follows.
constexpr UINT MSG_FOCUS_LINE = 1125;

HWND HSRC = nullptr;  // the pane whose lines are shown
int32_t LINENUM = 0;  // the focus line's index
int32_t NBLINES = 0;  // the last line index of HSRC

void FILL_FOCUS(int32_t L, HWND HEDIT1, HWND H) {
    const std::string text =
        FOCUS_TEXT(L, PANE_LAST_LINE(H), [H](int32_t i) { return PANE_LINE(H, i, FOCUS_LINEMAX); });
    SetWindowTextA(HEDIT1, text.c_str());
    if (HWND pane = RICHEDITCUR) SetFocus(pane);
}

void Fill(HWND box) { FILL_FOCUS(LINENUM, GetDlgItem(box, ID_FOCUS_EDIT), HSRC); }

// The box shows pane `pane` from its caret's line.
void Follow(HWND pane) {
    HSRC = pane;
    LINENUM = PANE_CARET_LINE(pane);
    NBLINES = PANE_LAST_LINE(pane);
}

void Create(HWND box) {
    FOCUSBX = box;
    const UI_SCALE s = UI_DLGSCALE(box);
    UI_BUTTON("Exec following", box, ID_FOCUS_FOLLOW, s.X(10), s.Y(250), s.X(50), s.Y(10));
    UI_BUTTON("UP", box, ID_FOCUS_UP, s.X(60), s.Y(250), s.X(50), s.Y(10));
    UI_BUTTON("DOWN", box, ID_FOCUS_DOWN, s.X(110), s.Y(250), s.X(50), s.Y(10));
    HWND edit = UI_EDIT("", box, ID_FOCUS_EDIT, 0, 0, s.X(400), s.Y(250),
                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(FONTHDL.get()), 0);
    SetWindowLongPtrA(box, GWL_EXSTYLE, GetWindowLongPtrA(box, GWL_EXSTYLE) & ~WS_EX_NOPARENTNOTIFY);
    FLAGFOLLOW = 0;
    if (HWND pane = RICHEDITCUR) Follow(pane);
    if (HSRC) Fill(box);
}

void ToggleFollowing(HWND box) {
    HWND button = GetDlgItem(box, ID_FOCUS_FOLLOW);
    if (FLAGFOLLOW == -1) {
        FLAGFOLLOW = 0;
        SetWindowTextA(button, "Exec following");
        return;
    }
    FLAGFOLLOW = -1;
    SetWindowTextA(button, "No Exec following");
    HWND current = RICHEDIT_FIND(CURTAB);
    if (!current) return;
    Follow(current);
    Fill(box);
}

bool Command(HWND box, int id) {
    switch (id) {
        case ID_FOCUS_FOLLOW:
            ToggleFollowing(box);
            return true;
        case ID_FOCUS_UP:
            if (HSRC && LINENUM > 0) {
                --LINENUM;
                Fill(box);
            }
            return true;
        case ID_FOCUS_DOWN:
            if (HSRC && LINENUM < NBLINES) {
                ++LINENUM;
                Fill(box);
            }
            return true;
        case IDCANCEL:
            SendMessageA(box, WM_CLOSE, 0, 0);
            return true;
        default:
            return false;
    }
}

INT_PTR CALLBACK FocusBox(HWND box, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Create(box);
            return FALSE;
        case WM_COMMAND:
            return Command(box, LOWORD(wparam));
        case MSG_FOCUS_LINE:
            // The current line may have moved to another source: the box shows the pane now shown,
            // whose caret is on the current line, rather than a line number taken from one pane
            // read in another.
            if (HWND pane = RICHEDITCUR) {
                Follow(pane);
                Fill(box);
            }
            return TRUE;
        case WM_CLOSE:
            FOCUSBX = nullptr;
            FLAGFOLLOW = 0;
            DestroyWindow(box);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void FOCUS_BOX_OPEN() {
    if (FOCUSBX) return;
    UI_DIALOG(FocusBox, "Focus on some lines from source", WINDMAIN, 2, 2, 400, 260);
}

void FOCUS_FOLLOW() {
    if (FLAGFOLLOW == -1 && FOCUSBX) SendMessageA(FOCUSBX, MSG_FOCUS_LINE, 0, 0);
}

}  // namespace sextant
