// The source view's small tools on the pane shown: bookmarks and their list, notes, the find box
// and the focus-lines box. Window thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace sextant {

extern HWND FOCUSBX;        // the focus-lines box, null while closed
extern int32_t FLAGFOLLOW;  // -1: the focus box follows the executed line
extern int32_t CHKCASE;     // FR_MATCHCASE to match the letter case, 0 to ignore it
extern std::string STEXT;   // what the find box holds when it opens
extern std::string SFIND;   // what was searched last

// Bookmarks: toggled on the caret's line, walked through in the pane shown, picked from the list
// (entry `entry` of BMKH), and all removed with their menu items grayed.
void BMK_TGL();
void BMK_GOTO(int32_t DIRECT);  // -1 next, 0 previous
void BMK_PICK(int32_t entry);
void BMK_CLEAR();

// The selection, or the caret's line, appended to the notes box with a time stamp.
void NOTES_ADD();

// The selected text, or the word at the caret of the pane shown.
std::string WTEXT();
// Opens the find box with STEXT, unless a find box is open.
void FIND_BOX_OPEN();
// One search in the pane shown: D = 1 downwards, 0 upwards; at an end the caret goes to the other.
void UI_FIND(int32_t D, const std::string& S);

// Opens the focus box on the caret's line of the pane shown, unless it is open.
void FOCUS_BOX_OPEN();
// At each new current line: the focus box, when it follows, shows the line.
void FOCUS_FOLLOW();

// A line of pane H (without its break) read up to `max` characters; the caret's line; the last line.
std::string PANE_LINE(HWND H, int32_t line, size_t max);
int32_t PANE_CARET_LINE(HWND H);
int32_t PANE_LAST_LINE(HWND H);
// The selected text of pane H up to `max` characters; "" without a selection.
std::string PANE_SELTEXT(HWND H, size_t max);
// Text in the system's ANSI code page, as the panes' line requests give it, and its wide form.
std::wstring ANSI_TO_WIDE(const std::string& ansi);
std::string WIDE_TO_ANSI(const std::wstring& wide);

}  // namespace sextant
