// A view for the Wine tests of the variable trees: the tree operations of the seam carried out on
// the main window's real tree controls with the tree helpers, as the window layer does, and the
// stops of the engine counted. The debug thread sends to the controls of the test's thread, so
// the test waits with WAIT_PUMPING, which handles those calls meanwhile.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/event_loop_win32.h"
#include "inspect/var_tree_win32.h"
#include "ui/main_window_win32.h"
#include "core/view.h"
#include "win/ui_test_support.h"

namespace sextant::test {

class ControlView : public ViewSink {
public:
    static HWND Control(Tree tree) {
        switch (tree) {
            case Tree::VAR:
                return TVIEWVAR;
            case Tree::PRC:
                return TVIEWPRC;
            case Tree::WCH:
                return TVIEWWCH;
            default:
                return TVIEWTHD;
        }
    }
    TVHANDLE tree_add(Tree tree, TVHANDLE parent, TVHANDLE after, const std::string& text) override {
        return reinterpret_cast<TVHANDLE>(
            TREE_ADDITEM(TREE_ITEM(parent), text, TREE_AFTER(after), Control(tree)));
    }
    bool tree_delete(Tree tree, TVHANDLE item) override {
        return SendMessageA(Control(tree), TVM_DELETEITEM, 0, static_cast<LPARAM>(item)) != 0;
    }
    void tree_set_text(Tree tree, TVHANDLE item, const std::string& text) override {
        TREE_UPDITEM(TREE_ITEM(item), text, Control(tree));
    }
    void tree_set_check(Tree tree, TVHANDLE item, int state) override {
        TREE_SETCHECK(Control(tree), TREE_ITEM(item), state);
    }
    void trees_reset() override {
        for (HWND tree : {TVIEWVAR, TVIEWPRC, TVIEWTHD})
            SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    }
    void dsp_change(int32_t line) override {
        last_line = line;
        events_at_stop = DEBUG_EVENTS_DONE.load();
        ++stops;
    }
    // A stop is complete once the event loop continued the event it was shown in.
    bool stop_complete() const { return DEBUG_EVENTS_DONE.load() > events_at_stop.load(); }
    std::atomic<int> stops{0};
    std::atomic<int32_t> last_line{0};
    std::atomic<uint64_t> events_at_stop{0};
};

// Handles the window calls of other threads until `done()` holds, at most `ms`.
template <typename F>
bool WAIT_PUMPING(F done, int ms = 30000) {
    const DWORD begin = GetTickCount();
    while (!done()) {
        if (GetTickCount() - begin >= static_cast<DWORD>(ms)) return false;
        PumpMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT | QS_SENDMESSAGE);
    }
    return true;
}

// The root texts of a tree and the lines of the whole tree (4 blanks per level).
inline std::vector<std::string> ROOT_TEXTS(HWND tree) {
    std::vector<std::string> texts;
    for (HTREEITEM r = TreeView_GetRoot(tree); r; r = TreeView_GetNextSibling(tree, r))
        texts.push_back(TREE_GETTEXT(tree, r));
    return texts;
}

}  // namespace sextant::test
