// "Set/reset JIT debugger": the command registered now, and one button for each choice that
// changes it. Window thread.
#include "ui/jit_box_win32.h"

#include "engine/jit.h"
#include "engine/jit_registry_win32.h"
#include "engine/start_debuggee_win32.h"
#include "ui/main_window_win32.h"
#include "ui/settings_state.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"

namespace sextant {

namespace {

// Builds a modal dialog around the debugger command registered now and turns one button click into
// one write of a new command. JIT_OPEN starts JIT_BOX, which has Create fill the dialog on
// WM_INITDIALOG; the ids below tie each button made there to its case under WM_COMMAND. JITPREV
// and JITPREVAUTO carry the replaced command and its auto value from Replace to a later restore.
constexpr int ID_CURRENT = 100, ID_DEFAULT = 101, ID_PREVIOUS = 102, ID_REPLACE = 103;

void Create(HWND dialog) {
    UI_MODSTYLE(dialog, 0, WS_EX_NOPARENTNOTIFY, 1);
    const UI_SCALE s = UI_DLGSCALE(dialog);
    const std::string current = JIT_READ();
    const std::string own = JIT_OWN_COMMAND();
    UI_LABEL("Current : " + JIT_LOWER(current), dialog, ID_CURRENT, s.X(2), s.Y(2), s.X(320), s.Y(10));
    const TJITCHOICES choices = JIT_CHOICES(current, JITPREV, own);
    // Each button keeps its own row (15, 28 or 41 before scaling), so a choice that is not offered
    // leaves a gap and the others stay in place.
    if (choices.DEFAULT)
        UI_BUTTON(std::string("Restore default JITdebugger Dr Watson : ") + JIT_DRWTSN, dialog, ID_DEFAULT,
                  s.X(2), s.Y(15), s.X(320), s.Y(10));
    if (choices.PREVIOUS)
        UI_BUTTON("Restore previous JITdebugger : " + JITPREV, dialog, ID_PREVIOUS, s.X(2), s.Y(28), s.X(320),
                  s.Y(10));
    if (choices.REPLACE)
        UI_BUTTON("Replace by : " + own, dialog, ID_REPLACE, s.X(2), s.Y(41), s.X(320), s.Y(10));
}

void Replace() {
    // Both values must be read before the write, because afterwards JIT_READ would give Sextant's
    // own command.
    const std::string previous = JIT_READ();
    const std::string previous_auto = JIT_READ_AUTO();
    // What was there is kept only once Sextant is in its place: a refused write changes nothing.
    if (!JIT_WRITE(JIT_OWN_COMMAND(), "1")) return;
    JITPREV = previous;
    JITPREVAUTO = previous_auto;
}

}  // namespace

std::string JIT_OWN_COMMAND() { return JIT_OWN(SEXTANT_FOLDER()); }

INT_PTR CALLBACK JIT_BOX(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Create(dialog);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case ID_DEFAULT:
                    JIT_WRITE(JIT_DRWTSN, "1");
                    break;
                case ID_PREVIOUS:
                    // With no auto value saved, "1" is written; a saved "0" goes back as "0".
                    JIT_WRITE(JITPREV, JITPREVAUTO.empty() ? "1" : JITPREVAUTO);
                    break;
                case ID_REPLACE:
                    Replace();
                    break;
                case IDCANCEL:  // Escape
                    break;
                // Ids without a case, ID_CURRENT among them, leave the dialog open; the cases
                // above break out to EndDialog.
                default:
                    return TRUE;
            }
            EndDialog(dialog, 0);
            return TRUE;
        case WM_CLOSE:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

void JIT_OPEN() { UI_MDIALOG(JIT_BOX, "Set/reset JIT debugger", WINDMAIN, 283, 25, 325, 60); }

}  // namespace sextant
