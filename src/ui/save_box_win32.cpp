// Quick edit: the shown source pane made writable and enlarged, with the small box that saves it,
// saves and compiles it, reloads it or leaves. Window thread.
#include <richedit.h>

#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/kill_process_win32.h"
#include "engine/start_debuggee_win32.h"
#include "engine/wide_text_win32.h"
#include "sourceview/source_load.h"
#include "sourceview/source_load_win32.h"
#include "sourceview/source_panes.h"
#include "sourceview/source_panes_win32.h"
#include "ui/display_state.h"
#include "ui/main_window_win32.h"
#include "core/messages.h"
#include "ui/small_dialogs_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"

namespace sextant {

// Runs the quick edit. QUICK_EDIT checks that editing can start, makes the current pane writable
// and opens SAVE_BOX beside it; Command then saves, compiles, reloads or quits. SAVEBX is set
// while the box is open and keeps a second one from opening. Quit, the close button and a reload
// that proves too large all go through DestroyWindow, so WM_DESTROY is the one place that makes
// the pane read-only again.
HWND SAVEBX = nullptr;

namespace {

constexpr int ID_LABEL = 100, ID_SAVE = 103, ID_COMPILE = 104, ID_RELOAD = 105, ID_QUIT = 106;

// With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
// returned: "src\a.bas" and "a.bas" both give "a.bas".
std::string FileName(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

void Create(HWND dialog) {
    const UI_SCALE s = UI_DLGSCALE(dialog);
    UI_LABEL("Select option after editing done (no backup)", dialog, ID_LABEL, s.X(2), s.Y(2), s.X(110),
             s.Y(10));
    UI_BUTTON("Save", dialog, ID_SAVE, s.X(2), s.Y(13), s.X(36), s.Y(10));
    // Compiling one file again rebuilds the program only when it has no other source.
    if (SOURCENB == 0)
        UI_BUTTON("Save, Compile and Run", dialog, ID_COMPILE, s.X(40), s.Y(13), s.X(72), s.Y(10));
    UI_BUTTON("Reload", dialog, ID_RELOAD, s.X(112), s.Y(13), s.X(36), s.Y(10));
    UI_BUTTON("Quit", dialog, ID_QUIT, s.X(112), s.Y(2), s.X(36), s.Y(10));
    SAVEBX = dialog;
}

void Reload(HWND dialog) {
    // A copy, so the messages below name the same file whatever the reload does to DBGSRC.
    const std::string path = DBGSRC;
    if (!PATH_IS_FILE(path)) {
        UI_MESSAGE("Source " + FileName(path), "not found, can not reload", SX_MB_ICONERROR);
        return;
    }
    const int64_t size = SOURCE_RELOAD(PANE_INDEX(RICHEDITCUR), path);
    // The text was not loaded, so there is nothing left to edit: the box closes, which also ends
    // the pane's writable state.
    if (size > SOURCEMAXSIZE) {
        UI_MESSAGE(FileName(path),
                   "Source too large (" + std::to_string(size) + ">" + std::to_string(SOURCEMAXSIZE) +
                       ") not loaded",
                   SX_MB_ICONERROR);
        DestroyWindow(dialog);
    }
}

void Command(HWND dialog, int id) {
    switch (id) {
        case ID_SAVE:
            SAVE_SOURCE();
            break;
        case ID_COMPILE:
            // Compiles only after a successful save; otherwise the compiler would work on the old
            // text on disk.
            if (SAVE_SOURCE()) TREAT_FILE(DBGSRC);
            break;
        case ID_RELOAD:
            Reload(dialog);
            break;
        case ID_QUIT:
            DestroyWindow(dialog);
            break;
    }
}

}  // namespace

INT_PTR CALLBACK SAVE_BOX(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Create(dialog);
            return TRUE;
        case WM_COMMAND:
            Command(dialog, LOWORD(wparam));
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(dialog);
            return TRUE;
        case WM_DESTROY:
            // The pane is looked up again here, and may be null by now.
            if (HWND pane = RICHEDITCUR) SendMessageA(pane, EM_SETREADONLY, TRUE, 0);
            DSP_HIDE(DSPTYP_SOURCE);
            SAVEBX = nullptr;
            return TRUE;
    }
    return FALSE;
}

void QUICK_EDIT() {
    if (SAVEBX) return;
    // The debuggee must be gone before its source is edited; a result of 0 from KILL_PROCESS gives
    // up the edit with nothing changed.
    if (PRUN != 0 && KILL_PROCESS(KILL_REASON_QUICKEDIT) == 0) return;
    if (DBGSRC.empty() || !PATH_IS_FILE(DBGSRC)) {
        UI_MESSAGE("Quick internal Editor", "No file !!!");
        return;
    }
    HWND pane = RICHEDITCUR;
    if (!pane) return;
    SendMessageA(pane, EM_SETREADONLY, FALSE, 0);
    DSP_HIDE(DSPTYP_SOURCE);
    UI_DIALOG(SAVE_BOX, "Quick edit", WINDMAIN, 283, 25, 150, 25);
    // Focus is set after the box is made, so that typing goes to the pane and not to the box's
    // buttons.
    SetFocus(pane);
    SendMessageA(pane, EM_HIDESELECTION, TRUE, 0);
    // Equal start and end make an empty selection: just a caret after the first character.
    SendMessageA(pane, EM_SETSEL, 1, 1);
}

}  // namespace sextant
