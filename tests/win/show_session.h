// The fixture of the tests of the show/expand windows, the string windows, the index boxes and
// array tracking: show.exe debugged through the main window with the real engine, its variables
// found by name, selected in the variable tree and acted on by the menu commands. Test thread
// (the window thread).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "debuginfo/tables.h"
#include "engine/proc_tracking.h"
#include "engine/start_debuggee_win32.h"
#include "inspect/running_vars.h"
#include "inspect/shwexp.h"
#include "inspect/var_select.h"
#include "inspect/var_tree_win32.h"
#include "sourceview/source_panes.h"
#include "ui/dispatch.h"
#include "ui/main_window_win32.h"
#include "ui/small_dialogs_win32.h"
#include "win/fixture_paths.h"
#include "win/window_session.h"

namespace sextant::test {

class ShowSession : public WindowSession {
protected:
    void SetUp() override {
        TABLES_PREDEFINED();  // as Sextant's start does
        WindowSession::SetUp();
    }
    // NOTE(2026-12-25): under Wine on a virtual display without a window manager, hiding or
    // destroying a visible top-level window with a caption waits 2 s for the X server to withdraw
    // it. The tests close only the windows whose closing they check; the others end with the
    // test's process.
    // show.exe started and stopped on its first line.
    bool Start() {
        TREAT_FILE_FROM(FIXTURE_PATH("show.exe"), "");
        return WaitStop(view.stops + 1);
    }
    bool StepOnce() {
        return Step([] { SendMessageA(WINDMAIN, WM_COMMAND, CMD_STEP, 0); });
    }
    // Steps until the current line is `line` (of the procedure `proc` when given).
    bool StepTo(int32_t line, const std::string& proc = "", int limit = 200) {
        for (int k = 0; k < limit; ++k) {
            if (!StepOnce()) return false;
            if (CURLIG == line && (proc.empty() || StatusPart(3) == proc)) return true;
        }
        return false;
    }
    // The record of a global (array = 1 for an array), of a local of the newest instance.
    static int32_t Global(const std::string& name, int32_t array = 0) {
        VAR_NAMES names;
        names[1] = name;
        return VAR_SEARCH(VAR_MAININSTANCE(), names, 1, array);
    }
    static int32_t Local(const std::string& name) {
        VAR_NAMES names;
        names[1] = name;
        return VAR_SEARCH(PROCRNB, names, 1, 0);
    }
    // The field `field` of the global record (or array of records) `name`.
    static int32_t Field(const std::string& name, const std::string& field, int32_t array) {
        VAR_NAMES names;
        names[1] = name;
        names[2] = field;
        (void)array;
        return VAR_SEARCH(VAR_MAININSTANCE(), names, 2, 0);
    }
    static void Select(int32_t row) {
        ASSERT_GT(row, 0);
        TreeView_SelectItem(TVIEWVAR, reinterpret_cast<HTREEITEM>(VRR[row].TV));
    }
    static void Command(int32_t id) { SendMessageA(WINDMAIN, WM_COMMAND, id, 0); }
    static std::string Line(int32_t row) {
        return TREE_GETTEXT(TVIEWVAR, reinterpret_cast<HTREEITEM>(VRR[row].TV));
    }
    // The newest show/expand window's slot, 0 when none is open.
    static int32_t NewestWindow() {
        int32_t newest = 0;
        for (int32_t i = 1; i <= SHWEXPMAX; ++i)
            if (SHWEXP[i].BX != 0) newest = i;
        return newest;
    }
    static HWND WindowOf(int32_t i) { return reinterpret_cast<HWND>(SHWEXP[i].BX); }
    static HWND TreeOf(int32_t i) { return reinterpret_cast<HWND>(SHWEXP[i].TV); }
    // The lines of window i as its tree shows them, 4 blanks per level.
    static std::vector<std::string> Lines(int32_t i) { return TREE_LISTING(TreeOf(i), nullptr); }
    // Selects line k of window i and presses one of its buttons.
    static void Press(int32_t i, int id, int32_t k = 0) {
        if (k > 0) TreeView_SelectItem(TreeOf(i), reinterpret_cast<HTREEITEM>(VRP[i][k].TL));
        SendMessageA(WindowOf(i), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(WindowOf(i), id)));
        PumpMessages();
    }
    // The line of window i named `name`, 0 when none.
    static int32_t LineNamed(int32_t i, const std::string& name) {
        for (int32_t k = 2; k <= SHWEXP[i].NB; ++k)
            if (VRP[i][k].NM == name) return k;
        return 0;
    }
    std::vector<RecordedBox> Taken() { return boxes().take(); }
};

}  // namespace sextant::test
