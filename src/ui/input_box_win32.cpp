// The value input box: one edit field and Ok / Cancel; an answer outside the range of its type keeps
// the box open with the range as its title. Window thread.
#include "ui/input_value.h"
#include "ui/main_window_win32.h"
#include "ui/small_dialogs_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"

namespace sextant {

std::string INPUTVAL;
uint8_t INPUTTYP = 0;

namespace {

constexpr int ID_VALUE = 101, ID_OK = 103, ID_CANCEL = 104;
constexpr int INPUT_MAX = 24;

void Create(HWND dialog) {
    const UI_SCALE s = UI_DLGSCALE(dialog);
    HWND edit = UI_EDIT(INPUTVAL, dialog, ID_VALUE, s.X(8), s.Y(2), s.X(80), s.Y(10));
    // One line: no vertical scroll bar, no Return, no multi-line.
    UI_MODSTYLE(edit, 0, WS_VSCROLL | ES_WANTRETURN | ES_MULTILINE, 0);
    UI_MODSTYLE(edit, 0, WS_EX_NOPARENTNOTIFY, 1);
    UI_BUTTON("Ok", dialog, ID_OK, s.X(8), s.Y(13), s.X(36), s.Y(10));
    UI_BUTTON("Cancel", dialog, ID_CANCEL, s.X(50), s.Y(13), s.X(36), s.Y(10));
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
}

void Ok(HWND dialog) {
    char text[INPUT_MAX + 1] = {};
    GetDlgItemTextA(dialog, ID_VALUE, text, sizeof text);
    INPUTVAL = text;
    const std::string refused = INPUT_REFUSAL(INPUTVAL, INPUTTYP);
    if (!refused.empty()) {
        SetWindowTextA(dialog, refused.c_str());
        return;
    }
    EndDialog(dialog, 1);
}

void Cancel(HWND dialog) {
    INPUTVAL.clear();
    EndDialog(dialog, 0);
}

}  // namespace

INT_PTR CALLBACK INPUT_BOX(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Create(dialog);
            return FALSE;  // the focus is set
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case ID_OK:
                case IDOK:  // Return in the field
                    Ok(dialog);
                    return TRUE;
                case ID_CANCEL:
                case IDCANCEL:
                    Cancel(dialog);
                    return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            Cancel(dialog);
            return TRUE;
    }
    return FALSE;
}

std::string INPUT_ASK(const std::string& title, const std::string& value, uint8_t type) {
    INPUTVAL = value.substr(0, 25);
    INPUTTYP = type;
    UI_MDIALOG(INPUT_BOX, title, WINDMAIN, 200, 100, 96, 28);
    return INPUTVAL;
}

}  // namespace sextant
