// The show/expand windows: modeless dialogs holding a tree built by shwexp.cpp, their buttons and
// their closing. Window thread; each command takes the engine's lock, since the windows are boxes
// of their own outside the main window's commands.
#include "inspect/shwexp_box_win32.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "core/messages.h"
#include "engine/engine_lock.h"
#include "inspect/inspect_ui_link.h"
#include "inspect/shwexp.h"
#include "inspect/shwexp_hover_win32.h"
#include "inspect/string_show_win32.h"
#include "inspect/var_select.h"
#include "inspect/var_select_win32.h"
#include "inspect/watches_win32.h"
#include "ui/window_handles_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"
#include "ui/ui_fonts_win32.h"

namespace sextant {

// Runs the modeless show/expand dialogs, each tied to one slot whose number reaches the dialog
// procedure at creation and is later found again from the window handle. Opening goes through
// SHWEXP_NEW, which needs VARFIND filled before the dialog exists, because Create takes the root
// of the tree from it. Button presses pass through ShwexpBox to Command, which either changes the
// root and rebuilds the tree or copies the selected line into VARFIND for another tool. Closing
// goes through WM_CLOSE, which frees the slot before the window is destroyed.
void (*SHWEXP_DUMP)() = nullptr;
void (*SHWEXP_EDIT)() = nullptr;

namespace {

HWND Box(int32_t i) { return reinterpret_cast<HWND>(SHWEXP[i].BX); }
HWND TreeOf(int32_t i) { return reinterpret_cast<HWND>(SHWEXP[i].TV); }

// Returns 0 for a box that no slot holds. That is also the answer while Create is still placing
// the first controls, so Command ignores notifications arriving before SHWEXP_OPENED has
// registered the box.
int32_t SlotOf(HWND box) {
    for (int32_t i = 1; i <= SHWEXPMAX; ++i)
        if (SHWEXP[i].BX != 0 && Box(i) == box) return i;
    return 0;
}

class ControlTree : public ShwexpTree {
public:
    explicit ControlTree(HWND tree) : tree_(tree) {}
    void clear() override { SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)); }
    TVHANDLE add(TVHANDLE parent, const std::string& text) override {
        TVINSERTSTRUCTA insert{};
        // A zero parent stands for the top level, which the control wants as TVI_ROOT.
        insert.hParent = parent ? reinterpret_cast<HTREEITEM>(parent) : TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        // The cast is only there for the structure's non-const field: an insertion reads the text
        // and the control keeps its own copy, so the string may die after the call.
        insert.item.pszText = const_cast<char*>(text.c_str());
        return static_cast<TVHANDLE>(
            SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    void expand(TVHANDLE item) override {
        SendMessageA(tree_, TVM_EXPAND, TVE_EXPAND, static_cast<LPARAM>(item));
    }

private:
    HWND tree_;
};

// A window tied to an instance that ends closes through its own message loop.
class PostedClose : public ShwexpWindows {
public:
    // Posted, not sent: an ending instance is handled on the debug thread under the engine's lock,
    // and the WM_CLOSE handler takes that same lock on the window thread. A sent message would
    // leave the two threads waiting for each other.
    void close(int32_t slot) override {
        if (HWND box = Box(slot)) PostMessageA(box, WM_CLOSE, 0, 0);
    }
};
// Has static storage because SHWEXP_SET_WINDOWS receives its address and the pointer is used long
// after SHWEXP_NEW returns.
PostedClose posted_close;

void Rebuild(int32_t i) {
    const TVRP root = VRP[i][1];
    ControlTree tree(TreeOf(i));
    // Painting is off while the items are deleted and inserted, which can be thousands of
    // messages. Switching it on again does not repaint by itself, hence the InvalidateRect at the
    // end.
    SendMessageA(TreeOf(i), WM_SETREDRAW, FALSE, 0);
    SHWEXP_INI(i, tree, root.NM, root.AD, root.TY, root.PT, root.IV);
    SendMessageA(TreeOf(i), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(TreeOf(i), nullptr, TRUE);
}

void IndexLabels(int32_t i) {
    const TSHWEXP& w = SHWEXP[i];
    // Lets Update call this for any window; without an array there are no labels to write to.
    if (!w.INDEXED) return;
    SetWindowTextA(reinterpret_cast<HWND>(w.CU), ("Index cur : " + std::to_string(w.CURIDX)).c_str());
    SetWindowTextA(reinterpret_cast<HWND>(w.MN), ("Index min : " + std::to_string(w.MINIDX)).c_str());
    SetWindowTextA(reinterpret_cast<HWND>(w.MX), ("Index max : " + std::to_string(w.MAXIDX)).c_str());
}

void Create(HWND box, int32_t i) {
    const UI_SCALE s = UI_DLGSCALE(box);
    struct Button {
        const char* text;
        int id;
        int x, y, w;
    };
    const Button buttons[] = {
        {"Add Watched", ID_SHW_WATCH, 2, 2, 50},
        {"Dump", ID_SHW_DUMP, 54, 2, 40},
        {"Edit", ID_SHW_EDIT, 96, 2, 40},
        {"Show String", ID_SHW_STRING, 138, 2, 50},
        {"New Show/Expand", ID_SHW_NEW, 190, 2, 70},
        {"Replace Current", ID_SHW_REPLACE, 2, 15, 62},
        {"Close all shw/exp", ID_SHW_CLOSEALL, 66, 15, 66},
        {"Arrange windows", ID_SHW_ARRANGE, 134, 15, 62},
        {"Update", ID_SHW_UPDATE, 252, 15, 40},
    };
    // The table's positions and widths are unscaled units; s converts them for this dialog, and
    // the row height of 11 is common to these buttons.
    for (const Button& b : buttons) UI_BUTTON(b.text, box, b.id, s.X(b.x), s.Y(b.y), s.X(b.w), s.Y(11));
    // SS_NOTIFY is what makes a static label send STN_CLICKED to the dialog; without it the help
    // text could not be opened.
    UI_LABEL("About update", box, ID_SHW_ABOUT, s.X(198), s.Y(16), s.X(50), s.Y(10),
             WS_CHILD | WS_VISIBLE | SS_NOTIFY);
    // Decided once, at creation: a subsystem has to set its pointer before the window opens for
    // the button to be usable there.
    EnableWindow(GetDlgItem(box, ID_SHW_DUMP), SHWEXP_DUMP != nullptr);
    EnableWindow(GetDlgItem(box, ID_SHW_EDIT), SHWEXP_EDIT != nullptr);
    HWND tree = UI_TREEVIEW(box, ID_SHW_TREE, s.X(2), s.Y(42), s.X(326), s.Y(214),
                            WS_CHILD | WS_VISIBLE | TVS_SHOWSELALWAYS | TVS_LINESATROOT | TVS_HASLINES |
                                TVS_HASBUTTONS | TVS_INFOTIP);
    if (FONTHDL.get()) SendMessageA(tree, WM_SETFONT, reinterpret_cast<WPARAM>(FONTHDL.get()), FALSE);
    // Must come before the test of INDEXED, which it sets from VARFIND, and before SHWEXP_INI, so
    // that the slot already knows its window and tree.
    SHWEXP_OPENED(i, reinterpret_cast<OSHANDLE>(box), reinterpret_cast<OSHANDLE>(tree));
    TSHWEXP& w = SHWEXP[i];
    if (w.INDEXED) {
        w.CU = reinterpret_cast<OSHANDLE>(UI_LABEL("", box, 0, s.X(2), s.Y(29), s.X(60), s.Y(10)));
        w.MN = reinterpret_cast<OSHANDLE>(UI_LABEL("", box, 0, s.X(64), s.Y(29), s.X(60), s.Y(10)));
        w.MX = reinterpret_cast<OSHANDLE>(UI_LABEL("", box, 0, s.X(126), s.Y(29), s.X(60), s.Y(10)));
        UI_BUTTON("Set index", box, ID_SHW_SETINDEX, s.X(190), s.Y(28), s.X(40), s.Y(11));
        UI_BUTTON("-1", box, ID_SHW_MINUS, s.X(232), s.Y(28), s.X(20), s.Y(11));
        UI_BUTTON("+1", box, ID_SHW_PLUS, s.X(254), s.Y(28), s.X(20), s.Y(11));
        // Only now are the three label handles stored in the slot, where IndexLabels looks for
        // them.
        IndexLabels(i);
    }
    ControlTree control(tree);
    SHWEXP_INI(i, control, VARFIND.NM, VARFIND.AD, VARFIND.TY, VARFIND.PT, VARFIND.IV);
    RECT r{};
    GetWindowRect(box, &r);
    // Puts the mouse on the new window, in screen pixels: with a right edge at 700 and a top at 50
    // it lands on (500, 60).
    SetCursorPos(r.right - 200, r.top + 10);
}

void SetIndex(int32_t i) {
    InspectUiLink* ui = INSPECT_UI();
    if (!ui) return;
    const std::string answer =
        ui->ask_integer("Key the new value of index", std::to_string(SHWEXP[i].CURIDX));
    // An empty answer leaves the index as it is.
    if (answer.empty()) return;
    char* end = nullptr;
    const long value = std::strtol(answer.c_str(), &end, 10);
    // Text with no leading number is dropped, while "12abc" counts as 12. A number too large for a
    // long is clamped by strtol, and the bounds of the array are checked in SHWEXP_SETINDEX.
    if (end == answer.c_str()) return;
    if (SHWEXP_SETINDEX(i, static_cast<int32_t>(value)) != ShwexpMove::MOVED) return;
    IndexLabels(i);
    Rebuild(i);
}

void Replace(HWND box, int32_t i) {
    // Without a selected line nothing has been changed yet, so the window keeps its root.
    // Otherwise VARFIND now describes the line, and the old lines are no longer needed when
    // SHWEXP_INI overwrites them.
    if (SHWEXP_VARFIND(TreeOf(i)) <= 0) return;
    SetWindowTextA(box, (SHWEXP_TITLE + VARFIND.NM).c_str());
    // The new root is a line of its own: no array to step along, no storage to check again.
    TSHWEXP& w = SHWEXP[i];
    w.ARRADR = 0;
    if (w.INDEXED) {
        for (int id : {ID_SHW_SETINDEX, ID_SHW_MINUS, ID_SHW_PLUS}) EnableWindow(GetDlgItem(box, id), FALSE);
        w.INDEXED = false;
    }
    ControlTree tree(TreeOf(i));
    SHWEXP_INI(i, tree, VARFIND.NM, VARFIND.AD, VARFIND.TY, VARFIND.PT, -1);
}

void Update(HWND box, int32_t i) {
    const int32_t checked = SHWEXP_CHECKARR(i);
    if (checked == -1) {
        // Sent, so the slot is already free when SHWEXP_NEW looks for one; with ten windows open a
        // posted close would come too late. The null tree tells SHWEXP_NEW to use VARFIND as
        // SHWEXP_CHECKARR left it.
        SendMessageA(box, WM_CLOSE, 0, 0);
        SHWEXP_NEW(nullptr);
        return;
    }
    // Reached for 0 and for -2 alike: corrected indexes have to show in the labels as well as in
    // the tree.
    IndexLabels(i);
    Rebuild(i);
}

void Command(HWND box, int id, int code) {
    const int32_t i = SlotOf(box);
    if (i == 0) return;
    HWND tree = TreeOf(i);
    switch (id) {
        case ID_SHW_WATCH:
            if (SHWEXP_VARFIND(tree) > 0) {
                // The address becomes part of the watch's name: a line "x" at address 4096 is
                // handed over as "x [4096]<".
                VARFIND.NM += " [" + std::to_string(VARFIND.AD) + "]<";
                VARFIND.IV = -1;
                WATCH_SET();
            }
            break;
        case ID_SHW_DUMP:
            if (SHWEXP_DUMP && SHWEXP_VARFIND(tree) > 0) SHWEXP_DUMP();
            break;
        case ID_SHW_EDIT:
            if (SHWEXP_EDIT && SHWEXP_VARFIND(tree) > 0) {
                SHWEXP_EDIT();
                // The edit may have changed a pointer or a value shown further down, so the whole
                // tree is read again.
                Rebuild(i);
            }
            break;
        case ID_SHW_STRING:
            STRING_SH(tree);
            break;
        case ID_SHW_NEW:
            SHWEXP_NEW(tree);
            break;
        case ID_SHW_REPLACE:
            Replace(box, i);
            break;
        case ID_SHW_CLOSEALL:
            SHWEXP_DEL();
            break;
        case ID_SHW_ARRANGE:
            SHWEXP_ARRANGE();
            break;
        case ID_SHW_ABOUT:
            if (code == STN_CLICKED)
                UI_MESSAGE("Update or changing index (by setting or -/+1)",
                           "Original variables could have been deleted or replaced or redim\rgiving "
                           "inconsistant results.\rIn this case redo a show/expand");
            break;
        case ID_SHW_UPDATE:
            Update(box, i);
            break;
        case ID_SHW_SETINDEX:
            SetIndex(i);
            break;
        case ID_SHW_MINUS:
        case ID_SHW_PLUS:
            // Labels and tree follow only a real move; at a bound, or for a pointer root, the
            // window stays as it was.
            if (SHWEXP_MOVE(i, id == ID_SHW_PLUS ? 1 : -1) == ShwexpMove::MOVED) {
                IndexLabels(i);
                Rebuild(i);
            }
            break;
    }
}

INT_PTR CALLBACK ShwexpBox(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            Create(box, static_cast<int32_t>(lparam));
            return TRUE;
        case WM_COMMAND: {
            EngineHold hold;
            Command(box, LOWORD(wparam), HIWORD(wparam));
            return TRUE;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lparam);
            // The tooltip request serves purely as the sign that the mouse rests on an item; no
            // tip text is filled in.
            if (header->idFrom != ID_SHW_TREE || header->code != TVN_GETINFOTIPA) return FALSE;
            SHWEXP_HOVER_TIP(box, header->hwndFrom, reinterpret_cast<const NMTVGETINFOTIPA*>(lparam)->hItem,
                             INSPECT_UI() && INSPECT_UI()->hover_on());
            return TRUE;
        }
        case WM_TIMER:
            return SHWEXP_HOVER_TIMER(box, wparam) ? TRUE : FALSE;
        case WM_CLOSE: {
            // Update and SHWEXP_DEL send WM_CLOSE from inside a command that already holds the
            // lock, so EngineHold has to nest on one thread.
            EngineHold hold;
            SHWEXP_CLOSED(SlotOf(box));
            DestroyWindow(box);
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

// Brings the possible sources down to a filled VARFIND. A running instance selected in the
// variable tree gives its function result, and the tree is then set to null so that VAR_FIND2 does
// not overwrite it; any other selection goes through VAR_FIND2, where -1 ends the attempt.
void SHWEXP_NEW(HWND tree) {
    if (tree && tree == TVIEWVAR) {
        const auto selected = static_cast<TVHANDLE>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        if (const int32_t k = SHWEXP_INSTANCE(selected)) {
            if (!SHWEXP_RETVAL(k)) return;
            tree = nullptr;
        }
    }
    if (tree && VAR_FIND2(tree) == -1) return;
    const int32_t slot = SHWEXP_FREESLOT();
    if (SHWEXPNB >= SHWEXPMAX || slot == 0) {
        UI_MESSAGE("Show/Expand variable or memory",
                   "Max number of windows reached (10\rClose one window and try again");
        return;
    }
    SHWEXP_SET_WINDOWS(&posted_close);
    // Staggers the windows by slot: slot 3 gives an offset of 30 and a position of (50, 50).
    const int offset = 10 * slot;
    UI_DIALOG(ShwexpBox, SHWEXP_TITLE + VARFIND.NM, WINDMAIN, 20 + offset, 20 + offset, 330, 258, 0, 0, slot);
}

void SHWEXP_DEL() {
    // Sent one at a time, so each slot is free before the next is looked at. This may include the
    // window whose button was pressed, so Command must not use its slot afterwards.
    for (int32_t i = 1; i <= SHWEXPMAX; ++i)
        if (HWND box = Box(i)) SendMessageA(box, WM_CLOSE, 0, 0);
}

void SHWEXP_ARRANGE() {
    if (SHWEXPNB < 2) return;
    for (int32_t i = 1; i <= SHWEXPMAX; ++i)
        if (HWND box = Box(i))
            SetWindowPos(box, nullptr, 500 + 20 * i, 500 + 20 * i, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int32_t SHWEXP_OF_TREE(HWND tree) {
    if (!tree) return 0;
    for (int32_t i = 1; i <= SHWEXPMAX; ++i)
        if (SHWEXP[i].BX != 0 && TreeOf(i) == tree) return i;
    return 0;
}

// Finds the line by comparing item handles, from 1 up to NB, the last line that belongs to the
// window. VARFIND is left untouched when 0 is returned.
int32_t SHWEXP_VARFIND(HWND tree) {
    const int32_t i = SHWEXP_OF_TREE(tree);
    if (i == 0) return 0;
    const auto item = static_cast<TVHANDLE>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (item == 0) return 0;
    for (int32_t k = 1; k <= SHWEXP[i].NB; ++k) {
        const TVRP& line = VRP[i][k];
        if (line.TL != item) continue;
        VARFIND.NM = line.NM.empty() ? "<Memory>" : line.NM;
        VARFIND.TY = line.TY;
        VARFIND.PT = line.PT;
        VARFIND.AD = line.AD;
        VARFIND.TV = reinterpret_cast<OSHANDLE>(tree);
        VARFIND.TL = item;
        // The line is known by its address alone, not by a running variable's row; PARENT still
        // names the variable it was reached from.
        VARFIND.IV = -1;
        VARFIND.PR = SHWEXP[i].PARENT;
        return k;
    }
    return 0;
}

}  // namespace sextant
