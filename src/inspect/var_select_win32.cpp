// Selection from the variable tree, the variable under the caret and the search of the variable
// tree, on the real controls. Window thread.
#include "inspect/var_select_win32.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>

#include "core/messages.h"
#include "engine/engine_lock.h"
#include "inspect/running_vars.h"
#include "inspect/shwexp_box_win32.h"
#include "inspect/var_select.h"
#include "inspect/var_tree_win32.h"
#include "inspect/watches.h"
#include "inspect/watches_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"
#include "ui/window_handles_win32.h"

namespace sextant {

// Connects the tree, tab and editor controls with the lookups of running variables. VAR_TIP reads
// the caret of the current source pane, resolves the word there to a row and selects that row's
// item in the variable tree. In mode 2 it goes on to VAR_FIND2, which turns a tree's selection
// into VARFIND, and then sets a watch, so the item must be selected before VAR_FIND2 runs.
// PROCVAR_BOX opens the find box, whose button calls PROCVAR_FIND; HFINDBX holds that box while it
// is open.
HWND HFINDBX = nullptr;

namespace {

constexpr int TAB_VARIABLES = 0;
constexpr int TAB_WATCHES = 3;
constexpr int FINDTEXTMAX = 298;  // characters of the box's edit control that are searched for
constexpr int ID_FINDTEXT = 101;
constexpr int ID_FINDBUTTON = 102;

const char* const SELECTION_ERROR = "Selection variable error";

HTREEITEM Selected(HWND tree) {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
}

void Select(HWND tree, TVHANDLE item) {
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(item));
}

// The source shown in `pane`, -1 when it shows none.
int32_t SourceOf(HWND pane) {
    for (int32_t i = 0; i <= std::min(SOURCENB, SRCMAX); ++i) {
        if (RICHEDIT_FIND(i) == pane) return i;
    }
    return -1;
}

struct Caret {
    std::string text;  // the caret's line
    int32_t column = 0;
    int32_t line = 0;  // 1-based
};

// The caret is taken as the start of the selection: in a line starting at character 120, a
// selection from 125 gives column 5.
Caret CaretOf(HWND pane) {
    Caret caret;
    CHARRANGE selection{};
    SendMessageA(pane, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const LRESULT line = SendMessageA(pane, EM_EXLINEFROMCHAR, 0, selection.cpMin);
    const LRESULT start = SendMessageA(pane, EM_LINEINDEX, line, 0);
    char buffer[256] = {};
    *reinterpret_cast<WORD*>(buffer) = 200;  // EM_GETLINE reads the buffer's size from its first word
    const LRESULT got = SendMessageA(pane, EM_GETLINE, line, reinterpret_cast<LPARAM>(buffer));
    // EM_GETLINE writes no terminating zero, so the length comes from its result, clamped to the
    // size announced to it.
    caret.text.assign(buffer, static_cast<size_t>(std::clamp<LRESULT>(got, 0, 200)));
    caret.column = static_cast<int32_t>(selection.cpMin - start);
    caret.line = static_cast<int32_t>(line) + 1;
    return caret;
}

INT_PTR CALLBACK FindBox(HWND box, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            const UI_SCALE s = UI_DLGSCALE(box);
            HWND edit = UI_EDIT("", box, ID_FINDTEXT, s.X(2), s.Y(2), s.X(95), s.Y(10), 0, UI_EDGE);
            UI_BUTTON("Find", box, ID_FINDBUTTON, s.X(2), s.Y(14), s.X(30), s.Y(10));
            SetFocus(edit);
            // FALSE keeps the dialog manager from moving the focus away from the edit control.
            return FALSE;
        }
        case WM_COMMAND:
            // IDOK arrives when Enter is pressed in the box, so Enter searches as the button does.
            if (LOWORD(wparam) == ID_FINDBUTTON || LOWORD(wparam) == IDOK) {
                char text[FINDTEXTMAX + 1] = {};
                GetDlgItemTextA(box, ID_FINDTEXT, text, sizeof text);
                // A box of its own, outside the main window's commands: it takes the engine's lock
                // itself to read the trees' instances.
                EngineHold hold;
                PROCVAR_FIND(text);
                return TRUE;
            }
            if (LOWORD(wparam) == IDCANCEL) {
                SendMessageA(box, WM_CLOSE, 0, 0);
                return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            // Cleared so that PROCVAR_BOX can open a new box; it does nothing while the handle is
            // set.
            HFINDBX = nullptr;
            DestroyWindow(box);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void TREE_TAB_SHOW(int index, HWND tree) {
    if (SendMessageA(HTAB2, TCM_GETCURSEL, 0, 0) == index && TVIEWCUR.load() == tree) return;
    // TCM_SETCURSEL sends no change notification to the parent, so the trees are swapped here by
    // hand.
    SendMessageA(HTAB2, TCM_SETCURSEL, index, 0);
    if (HWND shown = TVIEWCUR.load(); shown && shown != tree) ShowWindow(shown, SW_HIDE);
    TVIEWCUR = tree;
    ShowWindow(tree, SW_SHOW);
}

// Fills VARFIND from the selection of a tree. -1 means failure; 0 is a success for the watch tree,
// while the variable tree gives a row of 1 or more.
int32_t VAR_FIND2(HWND tree) {
    if (tree && tree == TVIEWWCH) {
        if (WATCH_VARFIND(WATCH_FIND()) == -1) return -1;
        VARFIND.TV = reinterpret_cast<OSHANDLE>(TVIEWWCH);
        return 0;
    }
    if (SHWEXP_OF_TREE(tree) != 0) return SHWEXP_VARFIND(tree);
    if (tree != TVIEWVAR || !tree) return -1;
    // VAR_FILL copies this handle into VARFIND.TV, so it has to be current before that call.
    VARFIND_TVIEWVAR = reinterpret_cast<OSHANDLE>(TVIEWVAR);
    const int32_t row = VAR_ROW(reinterpret_cast<TVHANDLE>(Selected(tree)));
    if (row == 0) {
        UI_MESSAGE("Variable selection error2", "         Select only a variable");
        return -1;
    }
    if (VRR[row].AD == 0) {
        UI_MESSAGE("Variable selection error", "Dynamic array not yet sized !!");
        return -1;
    }
    VAR_FILL(row);
    return row;
}

int32_t VAR_FIND() {
    const int32_t row = VAR_ROW(reinterpret_cast<TVHANDLE>(Selected(TVIEWVAR)));
    if (row == 0) {
        UI_MESSAGE("Variable selection error2", "         Select only a variable");
        return 0;
    }
    // The sign tells a field from a variable: row 12 comes back as -12 for a field. VARFIND is not
    // changed.
    return VRR[row].VR < 0 ? -row : row;
}

int32_t VAR_TIP(int mode) {
    HWND pane = RICHEDITCUR.load();
    if (!pane) return -1;
    const Caret caret = CaretOf(pane);
    const std::string word = VAR_TIPWORD(caret.text, caret.column);
    VAR_NAMES names;
    int32_t count = 0, array = 0;
    if (!VAR_TIPNAMES(word, names, count, array)) {
        UI_MESSAGE(SELECTION_ERROR, "\"" + word + "\" : Empty string or incomplete name (udt components)");
        return -1;
    }
    const int32_t row = VAR_TIPFIND(names, count, array, caret.line, SourceOf(pane));
    if (row < 1) {
        UI_MESSAGE(SELECTION_ERROR, "\"" + word + "\" is not a running variable");
        return -1;
    }
    if (mode == 2) {
        TREE_TAB_SHOW(TAB_WATCHES, TVIEWWCH);
        // VAR_FIND2 reads the selection of the variable tree, so the item is selected there even
        // though the watch tab is shown.
        Select(TVIEWVAR, VRR[row].TV);
        if (VAR_FIND2(TVIEWVAR) != -1) WATCH_SET();
    } else {
        TREE_TAB_SHOW(TAB_VARIABLES, TVIEWVAR);
        Select(TVIEWVAR, VRR[row].TV);
    }
    return row;
}

void PROCVAR_FIND(const std::string& text) {
    HTREEITEM start = Selected(TVIEWVAR);
    if (!start) return;
    // The search begins after the selected item, so pressing Find again moves on to the next
    // match. Empty text matches the very next item.
    for (HTREEITEM item = TREE_NEXT(TVIEWVAR, start); item; item = TREE_NEXT(TVIEWVAR, item)) {
        if (TREE_GETTEXT(TVIEWVAR, item).find(text) != std::string::npos) {
            Select(TVIEWVAR, reinterpret_cast<TVHANDLE>(item));
            SetFocus(TVIEWVAR);
            return;
        }
    }
    // Without a match up to the end, the root is selected, so the next search runs from the top.
    const LRESULT root = SendMessageA(TVIEWVAR, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    Select(TVIEWVAR, static_cast<TVHANDLE>(root));
}

void PROCVAR_BOX() {
    if (HFINDBX) return;
    HFINDBX = UI_DIALOG(FindBox, "Find any text (sensitive!!)", WINDMAIN, 140, 25, 100, 25);
}

}  // namespace sextant
