// The source panes: the pane shown, the current line marked and scrolled into view, breakpoint
// lines, the current-line label, the lines without code, the jump to a line, the enlarged layouts,
// and the keyword highlighting applied to the panes. Everything runs on the window thread; the
// debug thread reaches DSP_CHANGE through SOURCEVIEW_CALL (source_panes_sink_win32.h).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sourceview/source_panes.h"

namespace sextant {

// Automatic update of the variable views at a stop (the update button): 1 on, 0 off.
extern int32_t FLAGUPDATE;

// What the source view calls in parts of the program that register themselves here; an unset call
// does nothing (its part is not in the program).
struct SOURCEVIEW_CALLS {
    std::function<std::vector<TBRKLINE>()> breakpoints;  // BRKOL[1..BRKNB]
    std::function<void()> dump_refresh;                  // DUMP_SH
    std::function<void()> stop_boxes;                            // the index boxes update
    std::function<void(int32_t, const std::string&)> menu_text;  // items CMD_QUICKEDIT, CMD_COMPILE
    std::function<void(int32_t, bool)> menu_enable;              // item CMD_LOGHIDE grayed (false)
    // The input box: title, initial text, maximum length; "" when cancelled.
    std::function<std::string(const std::string&, const std::string&, int32_t)> input_box;
};
extern SOURCEVIEW_CALLS SOURCEVIEW_HOOKS;

// Shows the pane of source NTAB (its tab selected, DBGSRC, SHWTAB).
void EXRICHEDIT(int32_t NTAB);
// Selects pane line L of pane H, colours it (colour C, style S, when S is not 0), and when DSP is not 0
// scrolls it DSPOFS lines below the top and gives the pane the focus. Only a shown line (DSP not 0)
// moves the selection; the colouring of other lines leaves the selection and the view where they are.
void SEL_LINE(int32_t L, uint32_t C, int32_t S, HWND H, int32_t DSP);
// RLINE[INDEX] becomes the current line; the views are refreshed by the run mode.
void DSP_CHANGE(int32_t INDEX);
// Repaints the current line and every breakpoint line.
void DSP_COLOR();
// The mark of a user breakpoint of kind typ on line nline of source isrc; kind 0 gives the line its
// normal look back (the current-line mark on the current line). The caret then goes to the start of
// the pane's caret line, with no selection.
void BRK_MARK(int32_t isrc, int32_t nline, int32_t typ);
// Toggles the enlarged layout T (1 sources, 2 trees, 3 notes, 4 memory dump).
void DSP_HIDE(int32_t T);
// Marks in green the lines of the shown pane where no breakpoint can be set.
void DSP_NOACCESS();
// Asks for a line number and shows that line; LINE_GOTO_TITLE is the question's title.
void LINE_GOTO();
std::string LINE_GOTO_TITLE();

// Keyword highlighting of panes VBEG..VEND (source indexes) and of every loaded source: what is on
// screen is coloured at once, the rest in idle time and whenever it comes into view.
void HGLT_LINES(int32_t VBEG, int32_t VEND);
void HGLT_ALL();
// Lines of every pane still waiting for their colours (0 when all panes are as the setting asks).
int64_t HGLT_PENDING();
// Colours everything still waiting, at once.
void HGLT_FINISH();
// Nothing more to colour in pane `index` (its text is replaced or gone).
void HGLT_FORGET(int32_t index);
// False stops the idle-time colouring (benchmarks and tests that measure a pane as it is shown).
extern bool HGLT_IDLE;

// The pane text of source `index` (filled by LOAD_SOURCES), null when the pane holds no known text.
TPANETEXT* PANE_TEXT(int32_t index);
// Pane `index` is given the text (and keeps it), with room for `limit` characters (at least the text
// and a margin); with a `progress` name the status bar shows how far a long text has come.
void PANE_SETTEXT(int32_t index, TPANETEXT text, const std::string& progress = "", int64_t limit = 0);
// The text kept for pane `index` without giving it to the pane (it holds that text already).
void PANE_ADOPT(int32_t index, TPANETEXT text);
// Empties pane `index` and forgets its text.
void PANE_CLEAR(int32_t index);
// The source of pane H, -1 when H is no source pane.
int32_t PANE_INDEX(HWND H);

// Source tabs: each tab carries its source index, so that a source without a tab (a missing file)
// does not shift the sources of the tabs after it.
void SOURCE_TAB_ADD(int32_t source, const std::string& label);
void SOURCE_TAB_REMOVE(int32_t source);
void SOURCE_TABS_CLEAR();
// The source of tab `tab` (the dispatch of a tab selection), -1 when none; the tab of a source.
int32_t SOURCE_OF_TAB(int32_t tab);
int32_t TAB_OF_SOURCE(int32_t source);

// The part of the reset before a new debuggee: keep_panes false empties every pane, deletes every
// tab and writes "Your source" in the pane shown; true only takes the current-line mark off.
// CURLIG = 0 in both.
void SOURCES_RESET(bool keep_panes);

}  // namespace sextant
