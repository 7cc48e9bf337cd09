// The fixture of the tests of the memory dump, break on value and the value editor: values.exe
// debugged through the main window by the real engine, the variables found by name and selected in
// the tree, the commands sent as the menus send them, and modal dialogs answered by a script run
// from a timer of their own loop. The test's thread is the window thread.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/debuggee_memory.h"
#include "debuginfo/tables.h"
#include "engine/brkv.h"
#include "engine/line_dispatch_win32.h"
#include "engine/start_debuggee_win32.h"
#include "engine/threads.h"
#include "engine/watch_link.h"
#include "inspect/brkv_values.h"
#include "inspect/dump.h"
#include "inspect/dump_win32.h"
#include "inspect/running_vars.h"
#include "inspect/var_select.h"
#include "inspect/var_tree_win32.h"
#include "inspect/watches.h"
#include "sourceview/source_panes_win32.h"
#include "win/fixture_paths.h"
#include "win/window_session.h"

namespace sextant::test {

// Steps run inside the next modal dialog's loop, one per timer tick, on the dialog found active.
class ValuesScript {
public:
    explicit ValuesScript(std::vector<std::function<void(HWND)>> script) {
        steps() = std::move(script);
        at() = 0;
        timer_ = SetTimer(nullptr, 0, 50, Tick);
    }
    ~ValuesScript() { KillTimer(nullptr, timer_); }
    ValuesScript(const ValuesScript&) = delete;
    ValuesScript& operator=(const ValuesScript&) = delete;
    bool done() const { return at() >= steps().size(); }

private:
    static std::vector<std::function<void(HWND)>>& steps() {
        static std::vector<std::function<void(HWND)>> s;
        return s;
    }
    static size_t& at() {
        static size_t a = 0;
        return a;
    }
    // The modal dialog of this thread: enabled, shown, owned by the main window (which it disables).
    // NOTE(2026-12-25): not the active window, which the debuggee's console may take meanwhile.
    static BOOL CALLBACK IsModal(HWND window, LPARAM param) {
        if (window == HDUMPBX || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
        if (GetWindow(window, GW_OWNER) != WINDMAIN || !SameClass(ClassOf(window), "#32770")) return TRUE;
        *reinterpret_cast<HWND*>(param) = window;
        return FALSE;
    }
    static HWND ModalDialog() {
        HWND found = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), IsModal, reinterpret_cast<LPARAM>(&found));
        return found;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (at() >= steps().size()) return;
        HWND box = ModalDialog();
        if (!box) return;
        const size_t step = at()++;
        steps()[step](box);
    }
    UINT_PTR timer_ = 0;
};

inline void Type(HWND box, int id, const std::string& text) { SetDlgItemTextA(box, id, text.c_str()); }
inline void Press(HWND box, int id) { SendMessageA(GetDlgItem(box, id), BM_CLICK, 0, 0); }
inline std::string ItemText(HWND box, int id) {
    char text[512] = {};
    GetDlgItemTextA(box, id, text, sizeof text);
    return text;
}
// A drop-down list's choice made as the user makes it: the item selected, then the notification.
inline void Choose(HWND box, int id, int index) {
    SendDlgItemMessageA(box, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

class ValuesSession : public WindowSession {
protected:
    void SetUp() override {
        TABLES_PREDEFINED();
        WindowSession::SetUp();
        WATCH_LINK_SET(&WATCHES_LINK());
        BRKV_LINK_SET(&BRKV_VALUES_LINK());
        FLAGUPDATE = 1;
        LVTYP = 1;
        DUMPDEC = 0;
    }
    void TearDown() override {
        if (HDUMPBX) DestroyWindow(HDUMPBX);
        WindowSession::TearDown();
        WATCH_DEL(WTCHALL);
        BRKV_LINK_SET(nullptr);
        WATCH_LINK_SET(nullptr);
    }

    // values.exe (or another fixture) stopped on its first line.
    bool Start(const std::string& exe = "values.exe") {
        TREAT_FILE(FIXTURE_PATH(exe));
        return WaitStop(1);
    }
    static int32_t Line() {
        const int32_t cur = THREADCUR;
        if (!THREAD_VALID(cur)) return 0;
        const int32_t i = THREAD[cur].SV;
        return i >= 1 && i <= LINENB ? RLINE[i].NU : 0;
    }
    bool StepTo(int32_t line) {
        for (int n = 0; n < 200 && Line() != line; ++n)
            if (!Step(RUN_STEP)) return false;
        return Line() == line;
    }
    static int32_t Global(const std::string& name, int32_t array = 0) {
        VAR_NAMES names;
        names[1] = name;
        return VAR_SEARCH(VAR_MAININSTANCE(), names, 1, array);
    }
    static uint32_t AddressOf(const std::string& name) {
        const int32_t row = Global(name);
        return row > 0 ? VRR[row].AD : 0;
    }
    // The variable's line selected in the tree, as a click selects it.
    static void Select(const std::string& name) {
        const int32_t row = Global(name);
        ASSERT_GT(row, 0) << name;
        TreeView_SelectItem(TVIEWVAR, reinterpret_cast<HTREEITEM>(VRR[row].TV));
    }
    static void Command(int id) { SendMessageA(WINDMAIN, WM_COMMAND, static_cast<WPARAM>(id), 0); }
    template <typename T>
    static T Read(const std::string& name) {
        T value{};
        DBGMEM()->read(AddressOf(name), &value, sizeof value);
        return value;
    }
    static std::string TreeLine(const std::string& name) {
        const int32_t row = Global(name);
        return row > 0 ? TREE_GETTEXT(TVIEWVAR, reinterpret_cast<HTREEITEM>(VRR[row].TV)) : "";
    }
    // Cell `col` of dump line `line` as the list shows it.
    static std::string Cell(int line, int col) {
        char text[64] = {};
        LVITEMA item{};
        item.iSubItem = col;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(LISTVIEW1, LVM_GETITEMTEXTA, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&item));
        return text;
    }
    static std::vector<std::string> Cells(int line) {
        std::vector<std::string> cells;
        for (int j = 1; j <= LVNBCOL; ++j) cells.push_back(Cell(line, j));
        return cells;
    }
    static std::string Heading(int col) {
        char text[32] = {};
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        SendMessageA(LISTVIEW1, LVM_GETCOLUMNA, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&column));
        return text;
    }
};

}  // namespace sextant::test
