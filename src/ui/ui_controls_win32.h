// Control-creation helpers: each creates one kind of control with the program's default styles and
// the default GUI font in one call, so that windows and dialogs build their controls in a few
// lines. Positions and sizes are pixels. Window thread.
#pragma once

#include <windows.h>

#include <string>

namespace sextant {

extern std::string UI_SZAPPNAME;  // class name of the main window, "DEBUGGER"
extern HINSTANCE UI_HINSTANCE;    // module of every window created

// Style 0 asks for the helper's default style. An extended style of UI_EDGE asks for the edge the
// helper names (client edge for edits, labels, lists; static edge for buttons).
constexpr DWORD UI_EDGE = static_cast<DWORD>(-1);

HWND UI_FORM(const std::string& text, int x, int y, int w, int h, DWORD style = 0, DWORD exstyle = 0);
HWND UI_EDIT(const std::string& text, HWND parent, int id, int x, int y, int w, int h, DWORD style = 0,
             DWORD exstyle = 0);
// Unicode edit box with the source font FONTHDL.
HWND UI_EDITW(const std::wstring& text, HWND parent, int id, int x, int y, int w, int h, DWORD style = 0,
              DWORD exstyle = 0);
HWND UI_LABEL(const std::string& text, HWND parent, int id, int x, int y, int w, int h, DWORD style = 0,
              DWORD exstyle = 0);
// With w = 0 the button is sized from its caption: 1.5 x its width, 1.32 x its height.
HWND UI_BUTTON(const std::string& text, HWND parent, int id, int x, int y, int w, int h, DWORD style = 0,
               DWORD exstyle = 0);
HWND UI_GROUP(const std::string& text, HWND parent, int id, int x, int y, int w, int h, DWORD style = 0,
              DWORD exstyle = 0);
HWND UI_CHECKBOX(const std::string& text, HWND parent, int id, int x, int y, int w, int h, DWORD style = 0,
                 DWORD exstyle = 0);
HWND UI_RADIO(const std::string& text, HWND parent, int id, int x, int y, int w, int h, DWORD style = 0,
              DWORD exstyle = 0);
HWND UI_COMBOBOX(HWND parent, int id, int x, int y, int w, int h, DWORD style = 0, DWORD exstyle = 0);
HWND UI_LISTBOX(HWND parent, int id, int x, int y, int w, int h, DWORD style = 0, DWORD exstyle = 0);
// Null when the control could not be created.
HWND UI_TAB(HWND parent, int id, int x, int y, int w, int h, DWORD style = 0, DWORD exstyle = 0);
void TAB_ADD(int index, HWND tab, const std::string& text);
// Extended style 1 stays 1; any other value gives the client edge. Font: the stock fixed font.
HWND UI_TREEVIEW(HWND parent, int id, int x, int y, int w, int h, DWORD style = 0, DWORD exstyle = 0);
// Report view with one-click activation, full-row selection and grid lines; 8-point Courier New, or a
// fixed-pitch face where it is not installed.
HWND UI_LISTVIEW(HWND parent, int id, int x, int y, int w, int h, DWORD style = 0, DWORD exstyle = 0);
// Docks itself at the bottom of the parent; keeps the system font.
HWND UI_STATUS(const std::string& text, HWND parent, int id);
// An edit box for numbers with an up-down control as its partner; returns the up-down.
HWND UI_UPDOWN(HWND parent, int x, int y, int w, int h, int minimum, int maximum, int position);

// Redraws the window, then shows it.
void UI_SHOW(HWND window);
// style = (style and not remove) or add, on the extended style when `extended` is not 0; the frame is
// recomputed in place. -1 when no error was reported, 0 otherwise.
int UI_MODSTYLE(HWND window, DWORD add, DWORD remove, int extended);

}  // namespace sextant
