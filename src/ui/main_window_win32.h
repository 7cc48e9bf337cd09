// The main window: its handles (created once by UI_WIN on the window thread and never recreated;
// the debug thread reads them to send synchronous updates), start-up, message loop, layout and
// mini window. Window thread.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>

#include "ui/gdi_handles_win32.h"
#include "ui/window_handles_win32.h"

namespace sextant {

// Control ids.
constexpr int ID_SOURCEPANE = 200;  // every source pane
constexpr int ID_NOTES = 201;
constexpr int ID_STATUSBAR = 202;
constexpr int ID_TABSOURCES = 210;
constexpr int ID_TABTREES = 211;
constexpr int ID_TREEVAR = 220;
constexpr int ID_TREEPRC = 221;
constexpr int ID_TREETHD = 222;
constexpr int ID_TREEWCH = 223;
constexpr int ID_WATCH1 = 120;  // the four watch labels are 120..123
constexpr int ID_BRKV = 124;
constexpr int ID_CURLINE = 125;
constexpr int ID_BOOKMARKS = 126;
constexpr int ID_DUMP = 127;

// Toolbar buttons.
extern HWND BUTSTEP, BUTCONT, BUTSTEPP, BUTSTEPT, BUTSTEPB, BUTSTEPM, BUTAUTO, BUTRUN, BUTSTOP, BUTMINI,
    BUTFASTRUN, BUTEXEMOD, BUTFREE, BUTKILL, BUTRRUNE, BUTLSTEXE, BUTATTCH, BUTFILE, BUTNOTES, BUTTOOL,
    BUTUPDATE, BUTENLRSRC, BUTENLRVAR, BUTENLRMEM;
// Button pictures: BMB[k] is bitmap resource 1000 + k. BMB[21] is the notes button once the notes
// were modified, BMB[24] / BMB[25] the update button with automatic update on / off.
constexpr int BMB_COUNT = 26;
constexpr int BMB_FIRST = 1000;
extern std::array<BitmapHandle, BMB_COUNT> BMB;

// The mini window: the window rectangle before entering it, and its red background.
extern RECT RECSAV;
extern BrushHandle HBRSH;

// Status bar parts: state, thread, source file, procedure, fast-run time.
constexpr std::array<int, 5> STATUS_PARTS{120, 220, 470, 700, -1};

// Registers the window class and the common control classes; keeps the instance in UI_HINSTANCE.
bool WINMAIN_INIT(HINSTANCE instance);
// WINMAIN_INIT, UI_WIN, then the message loop; returns the quit code.
int WINMAIN(HINSTANCE instance);
// Builds the main window and every control, lays them out and shows the window.
void UI_WIN();
// Runs until the quit message; returns its code. Every modeless dialog gets its keyboard navigation
// here, from IsDialogMessage on the active window.
int UI_MSGLOOP();

// The toolbar: the 24 buttons with their pictures and tooltips (main_toolbar_win32.cpp).
void TOOLBAR_CREATE();
// Lays out the controls for DSPTYP and the client size.
void DSP_SIZE();
// Recomputes DSPSIZE and DSPWIDTH from the shown pane and FONTHDL.
void DSP_SIZECALC();
// Enters the mini window, or leaves it when it is on.
void DSP_MINI();
// Brings the main window to the foreground and flashes its caption once.
void FRGROUND();
// After a font setting changed: both fonts again from FONTNAME (or its fixed-pitch stand-in) and
// FONTSIZE (not italic), FONTHDL to the trees, FONTBOLD to the source panes.
void FONT_APPLY();

// The source pane of source `index` (0..1000), created on first use at the place of the panes, hidden,
// in the font the panes have. Any thread: the debug thread's request is carried out by the window
// thread (a window belongs to the thread that creates it). Null for an index outside 0..1000 or when
// Rich Edit cannot be loaded.
HWND RICHEDIT_PANE(int index);
// A new empty pane in place of pane `index`, shown if the old one was, and RICHEDITCUR if the old one
// was; the old one is destroyed. NOTE(2026-12-22): Wine's Rich Edit deletes a text paragraph by
// paragraph, in time growing with the square of its length (5,000 lines take 2 s, 20,000 lines 40 s),
// while a new control costs a few milliseconds. Window thread.
HWND RICHEDIT_RENEW(int index);
// Moves every existing pane among 0..last (all when last is RICHEDIT_COUNT - 1); panes created later
// take the same rectangle.
void RICHEDIT_MOVE(int last, int x, int y, int w, int h, bool repaint);
// Font of the panes (FONTHDL at start-up, FONTBOLD after FONT_APPLY); new panes get it too.
void RICHEDIT_SETFONT(HFONT font);
HWND RICHEDIT_CREATE(int index);

}  // namespace sextant
