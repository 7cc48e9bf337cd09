// The whole string in the list window, the character window and the byte array / zstring switch.
// Window thread; the character window is modal, so its commands run inside the command that
// opened it, under that command's hold of the engine's lock.
#include "inspect/string_show_win32.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "core/messages.h"
#include "inspect/inspect_ui_link.h"
#include "inspect/running_vars.h"
#include "inspect/var_select.h"
#include "inspect/var_select_win32.h"
#include "ui/window_handles_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"

namespace sextant {

// Shows the debuggee's strings in windows and switches a byte array to text and back. Each command
// first resolves the selection with VAR_FIND2 or VAR_FIND and stops if there is none. The
// character window keeps its state in CHARBOX: Open fills it from VARFIND, the buttons change it
// through CHAR_MOVE, and the up-down writes the position back into it. ShowText must run before
// SelectChar, because setting a new text resets the selection of an edit control.
HWND HCHARBX = nullptr;
TCHARBOX CHARBOX;
HWND HCHARUPDOWN = nullptr;

namespace {

// The one type shown through the wide calls. Open and ShowText test for it alike, so that the kind
// of edit field matches the call that fills it.
constexpr int32_t TYPE_USHORT = 6;
HWND hedit = nullptr;

void ShowText() {
    if (CHARBOX.TY == TYPE_USHORT) {
        // On Windows wchar_t has 16 bits, so the units are copied one to one, surrogate pairs
        // included.
        const std::u16string text = CHAR_WTEXT(CHARBOX);
        SetWindowTextW(hedit, std::wstring(text.begin(), text.end()).c_str());
    } else {
        SetWindowTextA(hedit, CHAR_TEXT(CHARBOX).c_str());
    }
}

void SelectChar() {
    // Turns the 1-based position into an offset in the shown text: with PSCHAR 45 and X1 5 it is
    // 40, and characters 40 to 41 are selected. The focus is needed because an edit control
    // without ES_NOHIDESEL hides its selection when it loses the focus.
    const int32_t at = CHARBOX.PSCHAR - CHARBOX.X1;
    SendMessageA(hedit, EM_SETSEL, static_cast<WPARAM>(at), static_cast<LPARAM>(at + 1));
    SetFocus(hedit);
}

void Open(HWND dialog) {
    HCHARBX = dialog;
    const UI_SCALE s = UI_DLGSCALE(dialog);
    CHARBOX = CHAR_OPEN(VARFIND.AD, VARFIND.TY);
    HCHARUPDOWN = UI_UPDOWN(dialog, s.X(100), s.Y(20), s.X(75), s.Y(12), CHARBOX.X1, CHARBOX.X2, 1);
    UI_LABEL("String lenght=" + std::to_string(CHARBOX.STRGLG), dialog, ID_CHAR_LENGTH, s.X(180), s.Y(20),
             s.X(75), s.Y(12));
    const DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_READONLY;
    if (CHARBOX.TY == TYPE_USHORT)
        hedit = UI_EDITW(L"", dialog, ID_CHAR_EDIT, s.X(20), s.Y(2), s.X(300), s.Y(10), style, UI_EDGE);
    else
        hedit = UI_EDIT("", dialog, ID_CHAR_EDIT, s.X(20), s.Y(2), s.X(300), s.Y(10), style, UI_EDGE);
    const std::pair<const char*, int> buttons[] = {{"Apply", ID_CHAR_APPLY},
                                                   {"First", ID_CHAR_FIRST},
                                                   {"Last", ID_CHAR_LAST},
                                                   {"<< -40", ID_CHAR_BACK},
                                                   {"+40 >>", ID_CHAR_AHEAD}};
    // Left and top of each button in dialog units, in the same order as `buttons`; the loop reads
    // both arrays with one index.
    const int at[][2] = {{100, 34}, {20, 20}, {20, 34}, {60, 20}, {60, 34}};
    for (int k = 0; k < 5; ++k)
        UI_BUTTON(buttons[k].first, dialog, buttons[k].second, s.X(at[k][0]), s.Y(at[k][1]), s.X(36),
                  s.Y(12));
    ShowText();
    SelectChar();
}

// The result may lie outside the string, as CHAR_MOVE clamps it: "<< -40" at position 20 gives -20
// and ends at 1. The 64-bit sum cannot overflow near the end of a long string.
int64_t AskedPosition(int id) {
    switch (id) {
        case ID_CHAR_APPLY: {
            // Eight characters and the terminator, enough for CHAR_COUNTMAX, 16777216. A text that
            // is no number gives 0, which is clamped to 1.
            char text[9] = {};
            GetWindowTextA(reinterpret_cast<HWND>(SendMessageA(HCHARUPDOWN, UDM_GETBUDDY, 0, 0)), text,
                           sizeof text);
            return std::strtol(text, nullptr, 10);
        }
        case ID_CHAR_FIRST:
            return 1;
        case ID_CHAR_LAST:
            return CHARBOX.STRGLG;
        case ID_CHAR_BACK:
            return int64_t{CHARBOX.PSCHAR} - 40;
        default:
            return int64_t{CHARBOX.PSCHAR} + 40;
    }
}

INT_PTR CALLBACK CharBox(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            Open(dialog);
            // FALSE keeps the focus that SelectChar has set; TRUE would let the dialog manager
            // move it.
            return FALSE;
        case WM_COMMAND: {
            const int id = LOWORD(wparam);
            // Relies on the button identifiers being consecutive. It also drops the notifications
            // of the edit field, whose identifier is 100.
            if (id < ID_CHAR_APPLY || id > ID_CHAR_AHEAD) return FALSE;
            CHAR_MOVE(CHARBOX, AskedPosition(id));
            // The range goes in before the position, since an up-down clamps a position to the
            // range it has: moving from 1..81 to 500 in the other order would end at 81.
            SendMessageA(HCHARUPDOWN, UDM_SETRANGE32, static_cast<WPARAM>(CHARBOX.X1),
                         static_cast<LPARAM>(CHARBOX.X2));
            SendMessageA(HCHARUPDOWN, UDM_SETPOS32, 0, static_cast<LPARAM>(CHARBOX.PSCHAR));
            ShowText();
            SelectChar();
            return TRUE;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (reinterpret_cast<HWND>(lparam) != HCHARUPDOWN) return FALSE;
            // The up-down's range is X1..X2, so its position lies in the text already shown and
            // only the selection moves.
            CHARBOX.PSCHAR = static_cast<int32_t>(SendMessageA(HCHARUPDOWN, UDM_GETPOS32, 0, 0));
            SelectChar();
            return TRUE;
        case WM_CLOSE:
            HCHARBX = nullptr;
            EndDialog(dialog, 0);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void STRING_SH(HWND tree) {
    if (VAR_FIND2(tree) == -1) return;
    TSTRINGSHOW target;
    if (!STRING_SH_TARGET(target)) return;
    // A list window already open keeps its text: the request is dropped.
    if (InspectUiLink* ui = INSPECT_UI())
        ui->show_string(target.KIND, STRING_SH_TITLE(target), target.HEIGHT, target.ADR);
}

void CHAR_SH(HWND tree) {
    if (VAR_FIND2(tree) == -1) return;
    if (!STRING_TYPE(VARFIND.TY)) {
        UI_MESSAGE("Show string error", "Select only a (zw)string variable");
        return;
    }
    UI_MDIALOG(CharBox, "Show character at position n for : " + VARFIND.NM, WINDMAIN, 283, 25, 325, 60);
    // Repeated after the modal call, so that the handle is cleared however the dialog ended.
    HCHARBX = nullptr;
}

void ZSTRINGBYTE_EXCHANGE() {
    const int32_t r = VAR_FIND();
    if (r == 0) return;
    if (ZSTRINGBYTE_SWITCH(r)) VAR_SH();
}

}  // namespace sextant
