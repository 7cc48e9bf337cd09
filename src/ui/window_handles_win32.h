// The handles of the main window and of the controls that the windows of every room share (the
// trees, the tabs, the source panes): created once by UI_WIN on the window thread and never
// recreated; the debug thread reads them to send synchronous updates.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>

namespace sextant {

extern HWND WINDMAIN;

extern HWND HTAB1;                     // source tabs
extern HWND HTAB2;                     // tabs of the four trees
extern HWND TVIEWVAR;                  // procedures and variables
extern HWND TVIEWPRC;                  // running procedures
extern HWND TVIEWTHD;                  // threads
extern HWND TVIEWWCH;                  // watched variables
extern std::atomic<HWND> TVIEWCUR;     // the tree shown
extern std::atomic<HWND> RICHEDITCUR;  // the source pane shown
extern HWND HCURLINE;                  // "Current line:"
extern HWND BMKH;                      // bookmarks
extern std::array<HWND, 4> WTCHLBL;    // the watch labels "Watch 1" .. "Watch 4"
extern HWND BRKVHND;                   // "Break on var"
extern HWND DBGEDIT1;                  // the notes box
extern HWND DBGSTATUS;                 // status bar
extern HWND LISTVIEW1;                 // memory dump

// The source pane of source `index` when it exists, else null; never creates one.
HWND RICHEDIT_FIND(int index);
// Number of panes that can exist: 1001.
constexpr int RICHEDIT_COUNT = 1001;

}  // namespace sextant
