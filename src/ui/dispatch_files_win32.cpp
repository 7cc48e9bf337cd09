// The commands that start a debuggee: a file chosen, the restart, the recent executables, the
// compile of the main source, and a file dropped on the window. Window thread.
#include <windows.h>

#include "core/messages.h"
#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/start_cmdline.h"
#include "engine/start_debuggee_win32.h"
#include "engine/start_recent.h"
#include "engine/wide_text_win32.h"
#include "inspect/watches.h"
#include "ui/dispatch.h"
#include "ui/dispatch_win32.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"

namespace sextant {

namespace {

void File(int32_t, int32_t) {
    TREAT_FILE(NOFILE_NAME);
    SetFocus(WINDMAIN);
}

void Restart(int32_t, int32_t) {
    const std::string exe = EXENAME;
    // With no executable chosen yet there is nothing to restart; Sextant's own command line (which
    // TREAT_FILE reads for an empty name) may be a just-in-time attach of a process long gone.
    if (exe.empty()) {
        TREAT_FILE_FROM("", "");
        return;
    }
    if (RESTART_UNCHANGED(EXEDATE, FILE_DATETIME(exe))) FLAGRESTART = SOURCENB;
    if (WTCHCPT != 0) FLAGWTCH = 1;
    TREAT_FILE(exe);
}

void LastExes(int32_t, int32_t) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (const TLASTEXEITEM& item : LASTEXE_ITEMS(SAVEXE)) {
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.ID), TEXT_WIDE(item.PATH).c_str());
        if (item.SEPARATOR_AFTER) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    }
    MENU_POPUP(menu, WINDMAIN);
    DestroyMenu(menu);
}

void LastExe(int32_t id, int32_t) {
    const std::string exe = SAVEXE[static_cast<size_t>(id - CMD_LASTEXE)];
    if (exe.empty()) return;
    EXENAME = exe;
    TREAT_FILE(exe);
}

void CompileMain(int32_t, int32_t) {
    std::string main_source;
    if (SOURCENB >= 0 && DBGMAIN >= 0 && static_cast<size_t>(DBGMAIN) < SOURCE.size())
        main_source = SOURCE[DBGMAIN];
    TREAT_FILE(main_source.empty() ? NOFILE_NAME : main_source);
}

}  // namespace

void DRAG_EXE(HDROP drop) {
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 1) {
        DragFinish(drop);
        UI_MESSAGE("Drag and drop error", "Select only one file");
        return;
    }
    // The whole name, however deep its folder.
    std::wstring wide(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
    wide.resize(DragQueryFileW(drop, 0, wide.data(), static_cast<UINT>(wide.size())));
    DragFinish(drop);
    const std::string name = TEXT_UTF8(wide);
    if (!DRAG_ACCEPTS(name)) {
        UI_MESSAGE("Drag and drop error", "Select only a .exe or .bas file");
        return;
    }
    TREAT_FILE(name);
}

const std::vector<TCOMMAND>& DISPATCH_FILE_TABLE() {
    static const std::vector<TCOMMAND> table = [] {
        std::vector<TCOMMAND> t = {
            {CMD_FILE, File},
            {CMD_RESTART, Restart},
            {CMD_LASTEXES, LastExes},
            {CMD_COMPILE, CompileMain},
        };
        for (int32_t i = 0; i < EXESLOTS; ++i) t.push_back({CMD_LASTEXE + i, LastExe});
        return t;
    }();
    return table;
}

}  // namespace sextant
