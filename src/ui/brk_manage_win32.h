// The modal dialog "Manage breakpoints": one row per user breakpoint (delete, show its line,
// enable or disable) and the buttons for all of them. Window thread.
#pragma once

#include <windows.h>

#include <string>

namespace sextant {

constexpr int BRKMNG_DELETE = 900;  // + row: "X"
constexpr int BRKMNG_LABEL = 910;   // + row: the breakpoint's text, a click shows its line
constexpr int BRKMNG_ENABLE = 920;  // + row: "DSB" / "ENB"
constexpr int BRKMNG_CLOSE = 940;
constexpr int BRKMNG_DELALL = 941;
constexpr int BRKMNG_DISALL = 942;
constexpr int BRKMNG_ENBALL = 943;

INT_PTR CALLBACK BRK_MANAGE(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Opens the dialog, modal to the main window, under that title.
void BRK_MANAGE_OPEN(const std::string& title);

}  // namespace sextant
