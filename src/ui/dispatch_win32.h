// The command table of the main window: every command id (button, menu item, control) mapped to
// the operation it starts, grouped by area in the dispatch_*_win32.cpp files. Window thread.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <vector>

namespace sextant {

// One command: `RUN` gets the command id (several ids share a handler) and the notification code
// of the control that sent it (0 for buttons and menus).
struct TCOMMAND {
    int32_t ID = 0;
    void (*RUN)(int32_t id, int32_t code) = nullptr;
};

// Runs the operation of command `id`; false when the command has none.
bool DISPATCH(int32_t id, int32_t code = 0);
// Whether command `id` has an operation. Menu items and buttons of the others stay gray.
bool DISPATCH_HAS(int32_t id);

// The tables of the groups: run modes; files, restart and attach; window and tools; source view;
// trees; the list window and quick edit; watches; find, bookmarks, notes and focus lines; the dump;
// threads and backtracking.
const std::vector<TCOMMAND>& DISPATCH_RUN_TABLE();
const std::vector<TCOMMAND>& DISPATCH_FILE_TABLE();
const std::vector<TCOMMAND>& DISPATCH_WINDOW_TABLE();
const std::vector<TCOMMAND>& DISPATCH_SOURCE_TABLE();
const std::vector<TCOMMAND>& DISPATCH_TREE_TABLE();
const std::vector<TCOMMAND>& DISPATCH_BOX_TABLE();
const std::vector<TCOMMAND>& DISPATCH_WATCH_TABLE();
const std::vector<TCOMMAND>& DISPATCH_MARKS_TABLE();
const std::vector<TCOMMAND>& DISPATCH_INSPECT_TABLE();  // show/expand, strings, index boxes, tracking
// Tools, settings, log and attach.
const std::vector<TCOMMAND>& DISPATCH_TOOLS_TABLE();
const std::vector<TCOMMAND>& DISPATCH_DUMP_TABLE();  // dump, break on value, value editor
const std::vector<TCOMMAND>& DISPATCH_THREAD_TABLE();

// A file dropped on the main window: one .exe or .bas is started, anything else refused.
void DRAG_EXE(HDROP drop);
// The closing question; true when the user wants to quit.
bool CLOSE_ASK();

// The 0-based line of the caret in the shown source pane, and the source it shows (its index in
// SOURCE); -1 when no pane is shown.
int32_t CARET_LINE();
int32_t SHOWN_SOURCE();

}  // namespace sextant
