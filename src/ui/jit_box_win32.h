// The two dialogs of the just-in-time debugger and the attach: "Set/reset JIT debugger", which
// registers Sextant as the program the system starts for a crashing process or restores the
// default or the previous one, and "Attachment to a running process", which lists the running
// processes and attaches Sextant to the one chosen. Window thread.
#pragma once

#include <windows.h>

#include <string>

namespace sextant {

INT_PTR CALLBACK JIT_BOX(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK ATTACH_BOX(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Command 594: the registration dialog over the main window.
void JIT_OPEN();
// Command 112 (the attach button): a debuggee still running is killed first (the user may
// decline, and nothing more happens); then the process list.
void ATTACH_OPEN();

// Sextant's own just-in-time command, from the folder of sextant.exe.
std::string JIT_OWN_COMMAND();

}  // namespace sextant
