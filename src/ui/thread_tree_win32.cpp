// The thread tree's commands on the real tree control and the source panes. Window thread.
#include "ui/thread_tree_win32.h"

#include "core/messages.h"
#include "engine/proc_tracking.h"
#include "engine/threads.h"
#include "engine/threads_win32.h"
#include "engine/wide_text_win32.h"
#include "inspect/var_tree_win32.h"
#include "sourceview/source_panes.h"
#include "sourceview/source_panes_win32.h"
#include "ui/backtrack_win32.h"
#include "ui/main_window_win32.h"

namespace sextant {

namespace {

HTREEITEM Parent(HWND tree, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM Caret(HWND tree) {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
}

// The root item above `item`, and how deep `item` is (1 for a root item).
HTREEITEM Root(HWND tree, HTREEITEM item, int32_t* depth = nullptr) {
    int32_t d = 1;
    while (HTREEITEM up = item ? Parent(tree, item) : nullptr) {
        item = up;
        ++d;
    }
    if (depth) *depth = d;
    return item;
}

int StateImage(HWND tree, HTREEITEM item) {
    const auto state = static_cast<UINT>(
        SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_STATEIMAGEMASK));
    return static_cast<int>(state >> 12);
}

// The instance named by the selected item of the thread tree: the thread of its root; the chain
// under the root holds one item per instance, outermost first, so the item at depth d (the root
// being 1) names instance d - 1, and the root itself the thread's first.
int32_t SelectedInstance() {
    int32_t depth = 1;
    HTREEITEM root = Root(TVIEWTHD, Caret(TVIEWTHD), &depth);
    if (!root) return 0;
    return THREAD_INSTANCE(THREAD_LABEL_ID(TREE_GETTEXT(TVIEWTHD, root)), depth > 1 ? depth - 1 : 1);
}

}  // namespace

void SOURCE_LINE_SHOW(int32_t source, int32_t number) {
    if (source < 0 || number < 1) return;
    EXRICHEDIT(source);
    SEL_LINE(number - 1, 0, STYLE_NONE, RICHEDITCUR, -1);
}

std::string SOURCE_LINE_TEXT(int32_t source, int32_t number) {
    const TPANETEXT* text = PANE_TEXT(source);
    if (!text || number < 1 || number > text->lines()) return {};
    const std::u16string_view line = text->line(number - 1);
    return TEXT_UTF8(std::wstring(line.begin(), line.end()));
}

void TVIEWVAR_SHOW(HTREEITEM item) {
    SendMessageA(HTAB2, TCM_SETCURSEL, 0, 0);
    HWND shown = TVIEWCUR;
    if (shown && shown != TVIEWVAR) ShowWindow(shown, SW_HIDE);
    TVIEWCUR = TVIEWVAR;
    ShowWindow(TVIEWVAR, SW_SHOW);
    if (item) SendMessageA(TVIEWVAR, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

int32_t THREAD_SELECTED() {
    HTREEITEM root = Root(TVIEWTHD, Caret(TVIEWTHD));
    if (!root) return 0;
    return THREAD_SELECT(THREAD_LABEL_ID(TREE_GETTEXT(TVIEWTHD, root)));
}

void THREAD_CHANGE_SELECTED() {
    const int32_t k = THREAD_SELECTED();
    if (!THREAD_VALID(k)) return;
    // Resuming a thread that runs would leave the current one suspended with nobody to resume it.
    if (!THREAD_HELD(k)) {
        UI_MESSAGE("Select next thread", "Thread " + std::to_string(THREAD[k].ID) +
                                             " is running (not stopped on a line)\n" +
                                             "It can be selected once it stops");
        return;
    }
    THREAD_CHANGE(k);
}

void THREAD_EXECLINE_SHOW(int mode) {
    const int32_t line = THREAD_EXECLINE(mode, THREAD_SELECTED());
    if (line != 0) SOURCE_LINE_SHOW(RLINE[line].SX, RLINE[line].NU);
}

void THREAD_PROCLOC(int mode) {
    const int32_t k = SelectedInstance();
    if (k == 0) return;
    const TPROC& p = PROC[PROCR[k].IDX];
    switch (mode) {
        case 1:
            TVIEWVAR_SHOW(reinterpret_cast<HTREEITEM>(PROCR[k].TV));
            break;
        case 2:
            SOURCE_LINE_SHOW(p.SR, p.NU);
            break;
        case 3:
        case 4:
            BCKTRK_LAUNCH(k, mode - 2);
            break;
        default:
            UI_MESSAGE(PROC_ADDRESSES_CAPTION(k), PROC_ADDRESSES_TEXT(k));
            break;
    }
}

void THREAD_CHECK(HTREEITEM item) {
    HTREEITEM root = Root(TVIEWTHD, item);
    if (!root) return;
    if (root != item) {
        // A procedure of the chain: the thread's own box takes the click.
        TREE_SETCHECK(TVIEWTHD, item, 1);
        SendMessageA(TVIEWTHD, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
        TREE_SETCHECK(TVIEWTHD, root, StateImage(TVIEWTHD, root) == 2 ? 1 : 2);
    }
    const int32_t k = THREAD_SELECT(THREAD_LABEL_ID(TREE_GETTEXT(TVIEWTHD, root)));
    // The flag follows the box as it now stands, so that the two never part.
    if (THREAD_VALID(k) && THREAD[k].TV == reinterpret_cast<TVHANDLE>(root))
        THREAD[k].EXC = StateImage(TVIEWTHD, root) == 2 ? 1 : 0;
}

void THREAD_EXPCOL(int mode) {
    if (mode == 2) {
        for (HTREEITEM item = Root(TVIEWTHD, Caret(TVIEWTHD)); item;) {
            SendMessageA(TVIEWTHD, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
            item = reinterpret_cast<HTREEITEM>(
                SendMessageA(TVIEWTHD, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        }
        return;
    }
    for (int32_t k = 0; k <= THREADNB && k <= THREADMAX; ++k)
        if (THREAD[k].TV != 0)
            SendMessageA(TVIEWTHD, TVM_EXPAND, TVE_COLLAPSE, static_cast<LPARAM>(THREAD[k].TV));
}

}  // namespace sextant
