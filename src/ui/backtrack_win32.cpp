// Locating procedures and calling lines, and the two backtracking windows. Window thread; the
// windows' own messages take the engine's lock, as the main window's commands do.
#include "ui/backtrack_win32.h"

#include <commctrl.h>

#include "core/messages.h"
#include "debuginfo/tables.h"
#include "engine/backtrack.h"
#include "engine/engine_lock.h"
#include "engine/proc_tracking.h"
#include "engine/threads.h"
#include "engine/wide_text_win32.h"
#include "inspect/var_tree_win32.h"
#include "ui/main_window_win32.h"
#include "ui/thread_tree_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"

namespace sextant {

HWND BCKTRKBX = nullptr;
uint32_t THID = 0;
std::vector<int32_t> PROCRSAV;
int32_t SELITEM = 0, LASTITEM = 0;

namespace {

constexpr int ID_PREVLABEL = 100, ID_CURLABEL = 101, ID_NEXTLABEL = 102;
constexpr int ID_PREV = 110, ID_CURRENT = 111, ID_NEXT = 112;
constexpr int ID_CHAIN = 103;

HTREEITEM Caret(HWND tree) {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
}

HTREEITEM Root(HWND tree, HTREEITEM item) {
    while (HTREEITEM up = item ? reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT,
                                                                          reinterpret_cast<LPARAM>(item)))
                               : nullptr)
        item = up;
    return item;
}

bool Instance(int32_t k) { return k >= 1 && k <= PROCRNB && PROCR[k].IDX != 0 && PROCR[k].IDX < PROC.size(); }

// The instance whose procedure/variable tree item is `item`; 0 once it has returned. The windows
// keep their instances by item: while they are open the debuggee's other threads go on, and an
// instance that ends packs the table under the indexes they were given.
int32_t InstanceOfItem(TVHANDLE item) {
    for (int32_t k = 1; k <= PROCRNB; ++k)
        if (Instance(k) && PROCR[k].TV == item) return k;
    return 0;
}

// The items of the instances the open window shows: backtracking the current one and its caller
// and callee, chaining one per row.
TVHANDLE shown_item = 0;
std::vector<TVHANDLE> row_items;

TVHANDLE ItemOf(int32_t k) { return Instance(k) ? PROCR[k].TV : 0; }

// The running instance whose item is the root of the selected item in the procedure/variable tree.
int32_t SelectedVarInstance() {
    HTREEITEM root = Root(TVIEWVAR, Caret(TVIEWVAR));
    if (!root) return 0;
    for (int32_t k = 1; k <= PROCRNB; ++k)
        if (Instance(k) && PROCR[k].TV == reinterpret_cast<TVHANDLE>(root)) return k;
    return 0;
}

void ShowLine(int32_t i) {
    if (i >= 1 && i <= LINENB) SOURCE_LINE_SHOW(RLINE[i].SX, RLINE[i].NU);
}

void ShowProc(uint32_t p) {
    if (p < 1 || p >= PROC.size()) return;
    if (PROC[p].NU == -1) {
        UI_MESSAGE("Locate proc", "Not possible perhaps add by compiler (ie default constructor, let, etc)");
        return;
    }
    SOURCE_LINE_SHOW(PROC[p].SR, PROC[p].NU);
}

// The procedure the selected item of the tree shown stands for; 0 when none.
uint32_t LocatedProc() {
    HWND tree = TVIEWCUR;
    if (tree == TVIEWVAR) {
        const int32_t k = SelectedVarInstance();
        if (k == 0) UI_MESSAGE("Locate proc", "Global variables no proc associated !!");
        return k == 0 ? 0 : PROCR[k].IDX;
    }
    if (tree == TVIEWPRC) {
        const TVHANDLE item = reinterpret_cast<TVHANDLE>(Caret(TVIEWPRC));
        for (int32_t p = 1; p <= PROCNB && p < static_cast<int32_t>(PROC.size()); ++p)
            if (item != 0 && PROC[p].TV == item) return static_cast<uint32_t>(p);
        return 0;
    }
    if (tree == TVIEWTHD) {
        const int32_t t = THREAD_SELECTED();
        if (!THREAD_VALID(t)) return 0;
        const int32_t k = t == 0 ? 1 : PROC_FIND(THREAD[t].ID, 1);
        return Instance(k) ? PROCR[k].IDX : 0;
    }
    return 0;
}

void SetText(HWND dialog, int id, const std::string& text) {
    SetWindowTextW(GetDlgItem(dialog, id), TEXT_WIDE(text).c_str());
}

// The backtracking window for instance BCKTRKPR, its caller and callee found by `flags`; false
// when it has neither.
bool Backtrack(HWND dialog, int flags) {
    if (!Instance(BCKTRKPR)) return false;
    const TBCKTRKVIEW view = BCKTRK_PROC(BCKTRKPR, BTPRC, flags);
    BTPRC = view.callers;
    shown_item = ItemOf(BCKTRKPR);
    EnableWindow(GetDlgItem(dialog, ID_PREV), BTPRC.BCW != 0);
    EnableWindow(GetDlgItem(dialog, ID_NEXT), BTPRC.FRW != 0);
    SetText(dialog, ID_PREVLABEL, BTPRC.BCW ? BCKTRK_LABEL(BTPRC.BCW) : "No parent proc");
    SetText(dialog, ID_NEXTLABEL, BTPRC.FRW ? BCKTRK_LABEL(BTPRC.FRW) : "No child proc");
    SetText(dialog, ID_CURLABEL, BCKTRK_LABEL(BCKTRKPR));
    SOURCE_LINE_SHOW(view.source, view.number);
    return BTPRC.BCW != 0 || BTPRC.FRW != 0;
}

void BacktrackCreate(HWND dialog) {
    const UI_SCALE s = UI_DLGSCALE(dialog);
    UI_BUTTON("Prev", dialog, ID_PREV, s.X(2), s.Y(2), s.X(34), s.Y(12));
    UI_BUTTON("Current", dialog, ID_CURRENT, s.X(2), s.Y(16), s.X(34), s.Y(12));
    UI_BUTTON("next", dialog, ID_NEXT, s.X(2), s.Y(30), s.X(34), s.Y(12));
    UI_LABEL("", dialog, ID_PREVLABEL, s.X(40), s.Y(4), s.X(250), s.Y(10));
    UI_LABEL("", dialog, ID_CURLABEL, s.X(40), s.Y(18), s.X(250), s.Y(10));
    UI_LABEL("", dialog, ID_NEXTLABEL, s.X(40), s.Y(32), s.X(250), s.Y(10));
    BTPRC = TBCKTRK{};
    if (!Backtrack(dialog, 3)) {
        UI_MESSAGE("Backtracing", "Neither calling and nor called procs, command canceled");
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    }
    BCKTRKBX = dialog;
}

void BacktrackCommand(HWND dialog, int id) {
    // The table moved since the window was filled: the instance shown is found again, with its
    // caller and callee as they are now; gone, the window has nothing left to show.
    if (ItemOf(BCKTRKPR) != shown_item) {
        BCKTRKPR = InstanceOfItem(shown_item);
        if (BCKTRKPR == 0) {
            PostMessageA(dialog, WM_CLOSE, 0, 0);
            return;
        }
        BTPRC = {PROC_CALLER(BCKTRKPR), PROC_CALLEE(BCKTRKPR)};
    }
    if (id == ID_PREV && Instance(BTPRC.BCW)) {
        BTPRC.FRW = BCKTRKPR;
        BCKTRKPR = BTPRC.BCW;
        Backtrack(dialog, 1);
    } else if (id == ID_NEXT && Instance(BTPRC.FRW)) {
        BTPRC.BCW = BCKTRKPR;
        BCKTRKPR = BTPRC.FRW;
        Backtrack(dialog, 2);
    } else if (id == ID_CURRENT) {
        Backtrack(dialog, 3);
    }
}

void Close(HWND dialog) {
    if (BCKTRKBX == dialog) BCKTRKBX = nullptr;
    DestroyWindow(dialog);
}

void Cell(HWND list, int row, int column, const std::string& text) {
    const std::wstring wide = TEXT_WIDE(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(wide.c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void Columns(HWND list) {
    const std::string first = "Calling line [ThID=" + std::to_string(THID) + "]";
    const std::pair<std::string, int> columns[] = {
        {first, 350}, {"L.No.", 50}, {"In proc name", 250}, {"File name", 150}};
    for (int c = 0; c < 4; ++c) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<char*>(columns[c].first.c_str());
        column.cx = columns[c].second;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
}

// The text of line i of the program, as the chain shows it.
std::string LineText(int32_t i) {
    if (i < 1 || i > LINENB) return {};
    return BCKTRK_TRIM(SOURCE_LINE_TEXT(RLINE[i].SX, RLINE[i].NU));
}

void Rows(HWND list) {
    const std::vector<int32_t> chain = BCKTRK_CHAIN(THID);
    PROCRSAV.assign(chain.begin(), chain.end());
    row_items.clear();
    for (int32_t k : chain) row_items.push_back(PROCR[k].TV);
    SELITEM = 0;
    for (int n = 0; n < static_cast<int>(chain.size()); ++n) {
        const int32_t k = chain[static_cast<size_t>(n)];
        if (k == BCKTRKPR) SELITEM = n;
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = n;
        item.pszText = const_cast<char*>("");
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        const int32_t cl = PROCR[k].CL;
        if (n > 0 && cl >= 1 && cl <= LINENB) {
            Cell(list, n - 1, 0, LineText(cl));
            Cell(list, n - 1, 1, BCKTRK_LINENO(RLINE[cl].NU));
        }
        const TPROC& p = PROC[PROCR[k].IDX];
        Cell(list, n, 2, p.NM);
        Cell(list, n, 3, BCKTRK_FILE(p.SR));
    }
    LASTITEM = static_cast<int32_t>(chain.size()) - 1;
    const int32_t current = THREAD_EXECLINE(1, THREAD_INDEX(THID));
    ShowLine(current);
    if (LASTITEM >= 0) Cell(list, LASTITEM, 0, "<Current> " + LineText(current));
    LVITEMA selected{};
    selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    selected.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(SELITEM), reinterpret_cast<LPARAM>(&selected));
}

// The window rectangle that gives `window` the client rectangle `r`.
void Around(HWND window, RECT& r) {
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
}

void ChainCreate(HWND dialog) {
    BCKTRKBX = dialog;
    THID = Instance(BCKTRKPR) ? PROCR[BCKTRKPR].THID : 0;
    HWND list = UI_LISTVIEW(dialog, ID_CHAIN, 3, 4, 800, 191);
    Columns(list);
    Rows(list);
    // The list's rows keep their room (800 pixels for the columns, rows of 15 pixels, at most 11
    // after the first shown); the list's frame and the window are made around them, so that no
    // row hides behind a scroll bar.
    RECT inner{0, 0, 800, LASTITEM < 11 ? LASTITEM * 15 + 37 : 191};
    Around(list, inner);
    RECT frame{0, 0, inner.right - inner.left + 6, inner.bottom - inner.top + 8};
    Around(dialog, frame);
    SetWindowPos(dialog, nullptr, 300, 500, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(list, nullptr, 3, 4, inner.right - inner.left, inner.bottom - inner.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// A click on row `row` of the chain (-1 below the rows).
void ChainClick(int row) {
    if (LASTITEM < 0 || PROCRSAV.empty()) return;
    // Each row's instance found again by its item, should the table have moved meanwhile.
    for (size_t n = 0; n < PROCRSAV.size() && n < row_items.size(); ++n)
        if (ItemOf(PROCRSAV[n]) != row_items[n]) PROCRSAV[n] = InstanceOfItem(row_items[n]);
    TVIEWVAR_SHOW(nullptr);
    PROC_EXPCOL(1);
    int32_t taken;
    if (row < 0 || row >= LASTITEM) {
        ShowLine(THREAD_EXECLINE(1, THREAD_INDEX(THID)));
        taken = PROCRSAV[static_cast<size_t>(LASTITEM)];
    } else {
        const int32_t called = PROCRSAV[static_cast<size_t>(row) + 1];
        if (Instance(called)) ShowLine(PROCR[called].CL);
        taken = PROCRSAV[static_cast<size_t>(row)];
    }
    if (!Instance(taken)) return;
    const LPARAM item = static_cast<LPARAM>(PROCR[taken].TV);
    SendMessageA(TVIEWVAR, TVM_SELECTITEM, TVGN_CARET, item);
    SendMessageA(TVIEWVAR, TVM_EXPAND, TVE_EXPAND, item);
    SetFocus(TVIEWVAR);
}

}  // namespace

void PROC_LOC() {
    if (const uint32_t p = LocatedProc()) ShowProc(p);
}

void PROC_LOCCALL(int mode) {
    if (mode == 1 && PROCRNB >= 1 && Caret(TVIEWVAR) == reinterpret_cast<HTREEITEM>(PROCR[1].TV)) {
        UI_MESSAGE("Locate calling line", "      Main so no call !!");
        return;
    }
    const int32_t k = SelectedVarInstance();
    if (k == 0) {
        if (mode == 1)
            UI_MESSAGE("Locate calling line", "Impossible to find with Global shared");
        else
            BCKTRK_LAUNCH(1, mode - 1);
        return;
    }
    if (mode != 1) {
        BCKTRK_LAUNCH(k, mode - 1);
        return;
    }
    if (PROCR[k].CL == -1) {
        const int32_t line = THREAD_EXECLINE(2, THREAD_INDEX(PROCR[k].THID));
        ShowLine(line);
        return;
    }
    ShowLine(PROCR[k].CL);
}

void BCKTRK_LAUNCH(int32_t k, int mode) {
    if (BCKTRKBX || !Instance(k)) return;
    BCKTRKPR = k;
    if (mode == 1)
        UI_DIALOG(BCKTRK1_BOX, "Proc Backtracking", WINDMAIN, 200, 2, 300, 46);
    else
        UI_DIALOG(BCKTRK2_BOX, "Proc call chaining", WINDMAIN, 200, 2, 400, 100);
}

void BCKTRK_CLOSE() {
    if (BCKTRKBX) SendMessageA(BCKTRKBX, WM_CLOSE, 0, 0);
}

INT_PTR CALLBACK BCKTRK1_BOX(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            EngineHold hold;
            BacktrackCreate(dialog);
            return TRUE;
        }
        case WM_COMMAND: {
            EngineHold hold;
            BacktrackCommand(dialog, LOWORD(wparam));
            return TRUE;
        }
        case WM_CLOSE:
            Close(dialog);
            return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK BCKTRK2_BOX(HWND dialog, UINT message, WPARAM, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG: {
            EngineHold hold;
            ChainCreate(dialog);
            return TRUE;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lparam);
            if (header->idFrom != ID_CHAIN) return FALSE;
            EngineHold hold;
            if (header->code == NM_CLICK) {
                ChainClick(reinterpret_cast<const NMITEMACTIVATE*>(lparam)->iItem);
            } else if (header->code == LVN_COLUMNCLICK) {
                UI_MESSAGE("Proc call chaining", "Inverse order, not implemented");
            }
            return TRUE;
        }
        case WM_CLOSE:
            Close(dialog);
            return TRUE;
    }
    return FALSE;
}

}  // namespace sextant
