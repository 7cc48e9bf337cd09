// The dialog "Test for break on value" and the commands that open it. Window thread, from the main
// window's commands (under the engine's lock) while the debuggee is stopped.
#include "inspect/brkv_box_win32.h"

#include <commctrl.h>

#include "engine/brkv.h"
#include "inspect/brkv_values.h"
#include "inspect/var_select.h"
#include "inspect/var_select_win32.h"
#include "inspect/var_tree_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"

namespace sextant {

namespace {

// Starting at 100 keeps these clear of IDOK and IDCANCEL, which the same switch handles.
enum : int { ID_LABEL = 100, ID_VALUE, ID_OPERATOR, ID_APPLY, ID_DELETE };

// One line: a field created multi-line stays so, and then tells no change of a text set into it.
constexpr DWORD FIELD_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;

// False from a refused value until the next change of the edit box.
bool valid = true;

void Create(HWND box) {
    const UI_SCALE s = UI_DLGSCALE(box);
    UI_LABEL(BRKV_BOXLABEL(), box, ID_LABEL, s.X(2), s.Y(2), s.X(250), s.Y(10));
    HWND edit = UI_EDIT(BRKV_BOXVALUE(), box, ID_VALUE, s.X(255), s.Y(2), s.X(50), s.Y(10), FIELD_STYLE);
    HWND ops = UI_COMBOBOX(box, ID_OPERATOR, s.X(308), s.Y(2), s.X(38), s.Y(80));
    // A text value is offered the operators up to BRKV_NE, a number those up to BRKV_LE. The
    // entries must stay in the order of their codes, because Apply works out the code from the
    // position in the list.
    const int8_t last = BRKV_BOXORDERED() ? BRKV_LE : BRKV_NE;
    for (int8_t op = BRKV_EQ; op <= last; ++op)
        SendMessageA(ops, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(BRKV_OPTEXT(op)));
    // An operator that is not in this list, such as an ordering kept from a number when the value
    // is now text, falls back to BRKV_EQ.
    const int8_t shown = BRKV2.TST >= BRKV_EQ && BRKV2.TST <= last ? BRKV2.TST : BRKV_EQ;
    SendMessageA(ops, CB_SETCURSEL, static_cast<WPARAM>(shown - 1), 0);
    UI_BUTTON("Apply", box, ID_APPLY, s.X(120), s.Y(30), s.X(40), s.Y(12));
    UI_BUTTON("Delete", box, ID_DELETE, s.X(170), s.Y(30), s.X(40), s.Y(12));
    // The flag outlives the dialog, so a refusal left by an earlier box would otherwise block
    // Apply in this one.
    valid = true;
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
}

std::string Typed(HWND box) {
    char text[BRKV_TEXTMAX + 1] = {};
    GetDlgItemTextA(box, ID_VALUE, text, sizeof text);
    return text;
}

// Runs at each change of the field. An empty refusal means the value is accepted; any other text
// goes into the title bar and blocks Apply until a later change is accepted.
void Changed(HWND box) {
    const std::string refused = BRKV_REFUSAL(Typed(box));
    valid = refused.empty();
    if (!valid) SetWindowTextA(box, refused.c_str());
}

void Apply(HWND box) {
    if (!valid) return;
    const LRESULT at = SendDlgItemMessageA(box, ID_OPERATOR, CB_GETCURSEL, 0, 0);
    // List positions count from 0 and operator codes from 1, so the third entry, position 2, gives
    // code 3. With no selection the position is negative and the first operator is taken.
    BRKV_APPLY(static_cast<int8_t>((at < 0 ? 0 : at) + 1), Typed(box));
    EndDialog(box, 1);
}

}  // namespace

INT_PTR CALLBACK BRKV_BOX(HWND box, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Create(box);
            // FALSE keeps the focus Create gave to the edit field; TRUE would let the system
            // choose the control.
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case ID_VALUE:
                    if (HIWORD(wparam) == EN_CHANGE) Changed(box);
                    return TRUE;
                case ID_APPLY:
                // The Enter key arrives as IDOK, so it applies the value just as the button does.
                case IDOK:
                    Apply(box);
                    return TRUE;
                case ID_DELETE:
                    // Removes the active condition at once, whereas cancelling or closing leaves
                    // it alone, since the box prepares its changes in BRKV2.
                    BRKV_CLEAR();
                    EndDialog(box, 0);
                    return TRUE;
                case IDCANCEL:
                    EndDialog(box, 0);
                    return TRUE;
                default:
                    return FALSE;
            }
        case WM_CLOSE:
            EndDialog(box, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

void BRKV_BOXOPEN(HWND owner) { UI_MDIALOG(BRKV_BOX, "Test for break on value", owner, 283, 25, 350, 50); }

// BRKV2 has to be filled before the box opens, because Create takes its label, value and operators
// from it. In mode 1, a missing selection or a refused type ends the command with no dialog.
void BRKV_SET(int mode, HWND owner, HWND tree) {
    if (mode == 0) {
        BRKV_CLEAR();
        return;
    }
    if (mode == 1) {
        if (VAR_FIND2(tree) == -1) return;
        const std::string line =
            TREE_GETTEXT(tree, reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(VARFIND.TL)));
        if (!BRKV_FROM_VARIABLE(line)) return;
    } else {
        BRKV_FROM_ACTIVE();
    }
    BRKV_BOXOPEN(owner);
}

}  // namespace sextant
