// Dialogs built at run time from an empty in-memory template (the program has no dialog
// resources: each dialog procedure creates its controls on WM_INITDIALOG), their dialog-unit
// scale, and the open-file dialog. Window thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sextant {

// The template: DLGTEMPLATE, empty menu and class words, the title in UTF-16 (from the ANSI title
// through the system code page), no controls. Positions and sizes are dialog units; style 0 gives
// popup + caption + system menu (+ visible for a modeless dialog); the tool-window bit is always added.
std::vector<uint8_t> UI_DLGTEMPLATE(const std::string& title, int x, int y, int cx, int cy, DWORD style,
                                    DWORD exstyle);

// Runs a modal dialog and returns its end result.
INT_PTR UI_MDIALOG(DLGPROC procedure, const std::string& title, HWND parent, int x, int y, int cx, int cy,
                   DWORD style = 0, DWORD exstyle = 0);
// Creates a modeless dialog (its keyboard navigation comes from the message loop); returns it.
HWND UI_DIALOG(DLGPROC procedure, const std::string& title, HWND parent, int x, int y, int cx, int cy,
               DWORD style = 0, DWORD exstyle = 0, LPARAM param = 0);

// Pixels per dialog unit of one dialog, measured on WM_INITDIALOG; the controls' positions and sizes
// are written in dialog units and converted with X and Y.
struct UI_SCALE {
    double x = 1.0;
    double y = 1.0;
    int X(double units) const;
    int Y(double units) const;
};
UI_SCALE UI_DLGSCALE(HWND dialog);

// The system open-file dialog. The filter uses "|" as separator ("FBC *.exe|fbc.exe||"); flags 0 means
// explorer style, create prompt and hide read-only, other flags get the explorer style added. Several
// names chosen come back joined by "|" (the folder first). "" when cancelled.
std::string UI_GETFILENAME(const std::string& title, const std::string& filter, HWND owner, DWORD flags,
                           const std::string& folder);

}  // namespace sextant
