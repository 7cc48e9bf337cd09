// The modal dialog "Settings": tool paths and command lines, log output and tracing, the
// automatic-step delay, verbose display, tooltips, hover expansion, the current line's position,
// colours, keyword highlighting, the font and every menu shortcut. Colours, highlighting, font and
// shortcuts apply at once; the rest when "Ok" is pressed. Window thread.
#pragma once

#include <windows.h>

#include <cstdint>

namespace sextant {

// The shortcut entry the dialog shows and its key part, kept between openings.
extern int32_t SHCUTINDEX;
extern int32_t SHCUTKEY;

INT_PTR CALLBACK SETTINGS_BOX(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Opens the dialog over the main window (command 580).
void SETTINGS_OPEN();

// The system colour dialog over the main window, full open, from `colour`, with 16 custom colours
// black each time; the colour chosen, or `colour` when cancelled.
uint32_t COLOR_CHANGE(uint32_t colour);

// Control ids the dialog's parts share.
namespace settings_ids {
constexpr int CMPL = 101, DBG = 102, OK = 103, CANCEL = 104;
constexpr int CLR_BKGRD = 105, HGLT = 106, CLR_KEYWORD = 107, CLR_CURLINE = 108, CLR_TMPBRK = 109,
              CLR_PERBRK = 110;
constexpr int FBC = 151, FBC_PICK = 152, IDE = 156, IDE_PICK = 157, DELAY = 171;
constexpr int LOG_GROUP = 200, LOG_SCREEN = 201, LOG_TOFILE = 202, LOG_BOTH = 203, LOG_NONE = 204;
constexpr int TRACE_PROC = 210, TRACE_LINE = 211, VERBOSE = 220, FONT = 234, TOOLTIPS = 240, HOVER = 241;
constexpr int POS_GROUP = 250, POS_3 = 251, POS_5 = 252;
constexpr int SHIFT = 2004, CTRL = 2005, ALT = 2006, SHORTCUTS = 2007, KEY = 2008, APPLY = 2009;
}  // namespace settings_ids

// The dialog's parts: its controls made and filled, a command, a key typed into the key field
// (true when the key is taken), the shortcut entry shown.
void SETTINGS_CREATE(HWND dialog);
void SETTINGS_COMMAND(HWND dialog, int id, int code);
bool SETTINGS_KEY(HWND dialog, int32_t vk);
void SHCUT_DISPLAY(HWND dialog);

}  // namespace sextant
