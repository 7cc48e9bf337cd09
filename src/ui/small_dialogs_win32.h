// The small dialogs: the value input box, the quick-edit box, the read-only list window with its
// twelve kinds of text, and the closing of every open modeless box. Window thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace sextant {

// The input box (modal). INPUTVAL is the text shown on opening and the answer afterwards ("" when
// cancelled); INPUTTYP the type whose range the answer must respect (see input_value.h).
extern std::string INPUTVAL;
extern uint8_t INPUTTYP;
INT_PTR CALLBACK INPUT_BOX(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Sets INPUTVAL and INPUTTYP, runs the input box with that title over the main window and returns
// INPUTVAL.
std::string INPUT_ASK(const std::string& title, const std::string& value, uint8_t type);

// The quick-edit box (modeless) and the "Quick edit" command that opens it over the shown pane.
extern HWND SAVEBX;
INT_PTR CALLBACK SAVE_BOX(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
void QUICK_EDIT();

// The list window (modeless, one at a time). HELPTYP is its kind, set before it is created:
// 1 threads, 2 processes, 3 compile log, 4 debuggee string, 5 debuggee wide string, 6 enumerations,
// 7 libraries, 8 shortcut keys, 9 and 10 disassembly of a line or of its procedure, 11 disassembly of
// the procedure selected, 12 registers of the current thread.
extern HWND HELPBX;
extern uint8_t HELPTYP;
extern HWND HEDIT1;         // its text field
extern HWND HBUT;           // "Wrapping" (kind 4)
extern uint8_t WRAPFLAG;    // 1 while long lines wrap
extern std::string BUF;     // the compile log and the debuggee string shown
extern uint32_t STRINGADR;  // start of the debuggee string of kinds 4 and 5
INT_PTR CALLBACK HELP_BOX(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Unless a list window is open: HELPTYP = kind and the window is created with that title.
void HELP_OPEN(uint8_t kind, const std::string& title, int cx = 400, int cy = 250);
// The compile log in the list window, in place of one already open.
void HELP_COMPILE_LOG(const std::string& title, const std::string& log);
// The disassembler of kinds 9, 10 and 11 fills the text field in its mode (1 line, 2 procedure
// selected, 3 procedure of the line) and returns non-zero when there was nothing to show; unset,
// the field stays empty.
extern std::function<int(HWND field, int mode)> HELP_DISASSEMBLE;

// Sends a close message to every open modeless box.
void BX_CLOSING();

}  // namespace sextant
