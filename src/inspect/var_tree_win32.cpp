// Tree helpers on the tree-view controls, the procedure list and the listings of the variable tree.
// Items are inserted and renamed by synchronous messages, from the debug thread as well; the
// procedure list, expanding and the listings run on the window thread.
#include "inspect/var_tree_win32.h"

#include <algorithm>

#include "engine/proc_tracking.h"
#include "inspect/running_vars.h"
#include "ui/ui_controls_win32.h"
#include "ui/window_handles_win32.h"

namespace sextant {

namespace {

// Wraps the tree-view messages so that items can be added, renamed, read and walked, and builds
// two larger results on them: the sorted procedure list in TVIEWPRC and the indented text of a
// tree. The controls are reached with SendMessageA, which returns only once the window's own
// thread has handled the message, so a caller on another thread waits meanwhile. A listing goes
// from TREE_LISTING through the recursive Listing and TREE_GETTEXT to PROCVAR_LIST, which joins
// the lines and hands them to CLIPBOARD_PUT.
constexpr int TEXTMAX = 98;  // characters of an item's text that a listing or a search looks at

// The control ignores `item` for TVGN_ROOT and TVGN_CARET, so callers pass null there. A null
// result means there is no such item and ends the loops below.
HTREEITEM Next(HWND tree, HTREEITEM item, UINT how) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

// An item's line comes before those of its children, and an item at level 2 starts with 8 blanks.
// The recursion goes as deep as the tree does.
void Listing(HWND tree, HTREEITEM item, int level, std::vector<std::string>& lines) {
    lines.push_back(std::string(4 * level, ' ') + TREE_GETTEXT(tree, item));
    for (HTREEITEM child = Next(tree, item, TVGN_CHILD); child; child = Next(tree, child, TVGN_NEXT))
        Listing(tree, child, level + 1, lines);
}

// A window that is destroyed when it goes out of scope.
class OwnedWindow {
public:
    explicit OwnedWindow(HWND window) : window_(window) {}
    // A copy would destroy the same window a second time.
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;
    ~OwnedWindow() {
        if (window_) DestroyWindow(window_);
    }
    HWND get() const { return window_; }

private:
    HWND window_;
};

}  // namespace

HTREEITEM TREE_ITEM(TVHANDLE item) { return reinterpret_cast<HTREEITEM>(item); }

HTREEITEM TREE_AFTER(TVHANDLE after) {
    if (after == TREE_LAST) return TVI_LAST;
    if (after == TREE_FIRST) return TVI_FIRST;
    return TREE_ITEM(after);
}

HTREEITEM TREE_ADDITEM(HTREEITEM parent, const std::string& text, HTREEITEM after, HWND tree) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent ? parent : TVI_ROOT;
    insert.hInsertAfter = after ? after : TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // The control copies the text while it handles the message and does not write to it, so the
    // cast is harmless and `text` need not outlive the call.
    insert.item.pszText = const_cast<char*>(text.c_str());
    HTREEITEM item = reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    if (parent) SendMessageA(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(parent));
    return item;
}

void TREE_UPDITEM(HTREEITEM item, const std::string& text, HWND tree) {
    if (!item) return;
    TVITEMA change{};
    change.mask = TVIF_TEXT;
    change.hItem = item;
    change.pszText = const_cast<char*>(text.c_str());
    SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change));
}

std::string TREE_GETTEXT(HWND tree, HTREEITEM item) {
    char buffer[TEXTMAX + 1] = {};
    TVITEMA get{};
    get.mask = TVIF_TEXT;
    get.hItem = item;
    get.pszText = buffer;
    get.cchTextMax = sizeof buffer;
    if (!item || !SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&get))) return std::string();
    return std::string(buffer, strnlen(buffer, TEXTMAX));
}

void TREE_SETCHECK(HWND tree, HTREEITEM item, int state) {
    TVITEMA change{};
    change.mask = TVIF_STATE;
    change.hItem = item;
    // The state image index sits in bits 12 to 15, so state 2 becomes 0x2000. The mask leaves the
    // other state bits, such as selection and expansion, as they are.
    change.state = INDEXTOSTATEIMAGEMASK(state);
    change.stateMask = TVIS_STATEIMAGEMASK;
    SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change));
}

HTREEITEM TREE_NEXT(HWND tree, HTREEITEM item) {
    if (HTREEITEM child = Next(tree, item, TVGN_CHILD)) return child;
    // The climb starts at the item itself, so its own sibling is tried before those of its
    // ancestors. With root A holding A1, and root B after A: from A1 there is no sibling, the step
    // up to A finds B.
    for (HTREEITEM at = item; at; at = Next(tree, at, TVGN_PARENT)) {
        if (HTREEITEM sibling = Next(tree, at, TVGN_NEXT)) return sibling;
    }
    return nullptr;
}

void PROC_SH() {
    SendMessageA(TVIEWPRC, WM_SETREDRAW, FALSE, 0);
    SendMessageA(TVIEWPRC, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    const int32_t last = std::min(PROCNB, PROCMAX);
    for (int32_t p = 1; p <= last; ++p) {
        HTREEITEM item = TREE_ADDITEM(nullptr, PROC_SHTEXT(p), TVI_LAST, TVIEWPRC);
        // The handle names the item, not its position, so it stays good after the sort below.
        PROC[p].TV = reinterpret_cast<TVHANDLE>(item);
        TREE_SETCHECK(TVIEWPRC, item, PROC[p].ST);
    }
    SendMessageA(TVIEWPRC, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    SendMessageA(TVIEWPRC, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(TVIEWPRC, nullptr, TRUE);
}

void PROC_EXPCOL(int code) {
    const UINT how = code == 2 ? TVE_EXPAND : TVE_COLLAPSE;
    for (int32_t k = 0; k <= PROCRNB && k < static_cast<int32_t>(PROCR.size()); ++k) {
        if (PROCR[k].TV != 0) SendMessageA(TVIEWVAR, TVM_EXPAND, how, static_cast<LPARAM>(PROCR[k].TV));
    }
}

std::vector<std::string> TREE_LISTING(HWND tree, HTREEITEM start) {
    std::vector<std::string> lines;
    if (start) {
        Listing(tree, start, 0, lines);
        return lines;
    }
    for (HTREEITEM root = Next(tree, nullptr, TVGN_ROOT); root; root = Next(tree, root, TVGN_NEXT))
        Listing(tree, root, 0, lines);
    return lines;
}

void PROCVAR_LIST(int mode) {
    if (mode != 2 && mode != 3) return;
    HTREEITEM start = nullptr;
    if (mode == 3) {
        start = Next(TVIEWVAR, nullptr, TVGN_CARET);
        // Without this return a null start would make TREE_LISTING take the whole tree.
        if (!start) return;
    }
    std::string text;
    for (const std::string& line : TREE_LISTING(TVIEWVAR, start)) text += line + "\r\n";
    CLIPBOARD_PUT(text);
}

bool CLIPBOARD_PUT(const std::string& text) {
    OwnedWindow edit(CreateWindowExA(0, "EDIT", "", WS_POPUP | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                                     0, 0, 10, 10, nullptr, nullptr, UI_HINSTANCE, nullptr));
    if (!edit.get()) return false;
    // An edit control keeps 32 K characters unless told otherwise; a whole tree can be longer.
    SendMessageA(edit.get(), EM_LIMITTEXT, 0, 0);
    SetWindowTextA(edit.get(), text.c_str());
    // WM_COPY takes just the selected text, so everything is selected first.
    SendMessageA(edit.get(), EM_SETSEL, 0, -1);
    SendMessageA(edit.get(), WM_COPY, 0, 0);
    return true;
}

}  // namespace sextant
