// The find box: searches the pane shown upwards or downwards, with or without the letter case, and
// goes on from the other end when a search reaches an end. Window thread.
#include <windows.h>

#include <commdlg.h>
#include <richedit.h>

#include "inspect/var_select_win32.h"
#include "sourceview/bookmarks.h"
#include "sourceview/marks_win32.h"
#include "ui/command_ids.h"
#include "ui/main_window_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"

namespace sextant {

// Lets the user type a text and search for it in the pane shown. The dialog does not search by
// itself: a button or Enter copies the edit field into SFIND and sends the main window a find
// command, while UI_FIND does one search in RICHEDITCUR, starting from the current selection.
// HFINDBX links the two sides: Create sets it, Close clears it, and while it is set no second box
// opens and UI_FIND reports through the box's title.
int32_t CHKCASE = 0;
std::string STEXT;
std::string SFIND;

namespace {

constexpr int ID_FIND_EDIT = 101;
constexpr int ID_FIND_UP = CMD_FINDUP;
constexpr int ID_FIND_DOWN = CMD_FINDDOWN;
constexpr int ID_FIND_CASE = 137;
// Longest text taken from the edit field; BoxText adds one byte for the terminating null, and
// GetDlgItemTextA cuts anything longer.
constexpr size_t SFIND_MAX = 299;

const char* const FIND_TITLE = "Findtext (Circular)";

// Clears the WS_EX_NOPARENTNOTIFY bit and keeps the other extended styles. A child window without
// that bit sends its parent WM_PARENTNOTIFY when it is created or destroyed.
void NoParentNotify(HWND window) {
    SetWindowLongPtrA(window, GWL_EXSTYLE, GetWindowLongPtrA(window, GWL_EXSTYLE) & ~WS_EX_NOPARENTNOTIFY);
}

std::string BoxText(HWND box) {
    char text[SFIND_MAX + 1] = {};
    GetDlgItemTextA(box, ID_FIND_EDIT, text, sizeof text);
    return text;
}

void Create(HWND box) {
    HFINDBX = box;
    const UI_SCALE s = UI_DLGSCALE(box);
    HWND edit = UI_EDIT(STEXT, box, ID_FIND_EDIT, s.X(2), s.Y(2), s.X(95), s.Y(10),
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, UI_EDGE);
    HWND up = UI_BUTTON("Up", box, ID_FIND_UP, s.X(2), s.Y(14), s.X(18), s.Y(10));
    UI_BUTTON("Dw", box, ID_FIND_DOWN, s.X(20), s.Y(14), s.X(18), s.Y(10));
    UI_CHECKBOX("Case", box, ID_FIND_CASE, s.X(42), s.Y(14), s.X(25), s.Y(10));
    for (HWND w : {box, edit, up}) NoParentNotify(w);
    // Selects the whole proposed text, so that typing replaces it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
}

void Close(HWND box) {
    // Cleared before the window goes, so that HFINDBX does not name a destroyed window.
    HFINDBX = nullptr;
    DestroyWindow(box);
    if (HWND pane = RICHEDITCUR) SetFocus(pane);
}

INT_PTR CALLBACK FindBox(HWND box, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Create(box);
            // FALSE keeps the focus that Create gave to the edit field; TRUE would let the dialog
            // manager choose a control.
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                // The main window runs the search, as for its other commands.
                case ID_FIND_UP:
                case ID_FIND_DOWN:
                case IDOK:
                    // SFIND must be set first: SendMessageA returns only after the command has
                    // been handled, and the command carries no text.
                    SFIND = BoxText(box);
                    SendMessageA(WINDMAIN, WM_COMMAND,
                                 LOWORD(wparam) == ID_FIND_UP ? CMD_FINDUP : CMD_FINDDOWN, 0);
                    return TRUE;
                case ID_FIND_CASE:
                    // Holds the search flag itself, so UI_FIND can combine it with FR_DOWN
                    // directly.
                    CHKCASE = IsDlgButtonChecked(box, ID_FIND_CASE) == BST_CHECKED ? FR_MATCHCASE : 0;
                    return TRUE;
                case IDCANCEL:
                    Close(box);
                    return TRUE;
                default:
                    return FALSE;
            }
        case WM_CLOSE:
            Close(box);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

std::string WTEXT() {
    HWND pane = RICHEDITCUR;
    if (!pane) return {};
    CHARRANGE selection{};
    SendMessageA(pane, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    if (selection.cpMax > selection.cpMin) return PANE_SELTEXT(pane, WTEXT_SELMAX);
    const auto line = static_cast<int32_t>(SendMessageA(pane, EM_EXLINEFROMCHAR, 0, selection.cpMin));
    const auto start = static_cast<int32_t>(SendMessageA(pane, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    // The word is looked up by its column: with the caret at 127 in a line starting at 120, the
    // column is 7.
    return WTEXT_WORD(PANE_LINE(pane, line, WTEXT_LINEMAX), selection.cpMin - start);
}

void FIND_BOX_OPEN() {
    if (HFINDBX) return;
    // Must come before UI_DIALOG, because Create puts STEXT into the edit field.
    STEXT = WTEXT();
    UI_DIALOG(FindBox, FIND_TITLE, WINDMAIN, 283, 25, 100, 25);
}

void UI_FIND(int32_t D, const std::string& S) {
    HWND pane = RICHEDITCUR;
    if (!pane || S.empty()) return;
    CHARRANGE selection{};
    SendMessageA(pane, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const int32_t last = PANE_LAST_LINE(pane);
    const auto lastStart = static_cast<LONG>(SendMessageA(pane, EM_LINEINDEX, static_cast<WPARAM>(last), 0));
    // End of the text. EM_LINELENGTH takes a character index, not a line number: a last line
    // starting at 500 with 20 characters gives 520.
    const LONG E =
        lastStart + static_cast<LONG>(SendMessageA(pane, EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0));
    const std::wstring wide = ANSI_TO_WIDE(S);
    FINDTEXTEXW find{};
    find.lpstrText = wide.c_str();
    // Starts beyond the current hit so that it is not found again: with 40 to 45 selected, a
    // downward search covers 45 to E and an upward one runs from 40 back to 0.
    find.chrg = D == 1 ? CHARRANGE{selection.cpMax, E} : CHARRANGE{selection.cpMin, 0};
    const WPARAM flags = (D == 1 ? FR_DOWN : 0) | static_cast<WPARAM>(CHKCASE);
    const auto found =
        static_cast<LONG>(SendMessageW(pane, EM_FINDTEXTEXW, flags, reinterpret_cast<LPARAM>(&find)));
    if (found >= 0) {
        // The length comes from the wide text, since a character may take several bytes in S.
        CHARRANGE hit{found, found + static_cast<LONG>(wide.size())};
        SendMessageA(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&hit));
        SendMessageA(pane, EM_SCROLLCARET, 0, 0);
        if (HFINDBX) SetWindowTextA(HFINDBX, FIND_TITLE);
        return;
    }
    // A miss only moves the caret; the next call in the same direction then covers the whole text.
    const LONG other = D == 1 ? 0 : E;
    SendMessageA(pane, EM_SETSEL, static_cast<WPARAM>(other), other);
    if (HFINDBX) SetWindowTextA(HFINDBX, D == 1 ? "Bottom reached go to top" : "Top reached go to bottom");
}

}  // namespace sextant
