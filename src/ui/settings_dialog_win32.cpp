// The settings dialog built at run time: its controls in dialog units, filled with the current
// settings, and its dialog procedure. Window thread.
#include "ui/settings_dialog_win32.h"

#include <richedit.h>

#include "engine/engine_state.h"
#include "engine/start_recent.h"
#include "inspect/value_format.h"
#include "sourceview/keyword_scan.h"
#include "sourceview/source_panes.h"
#include "ui/display_state.h"
#include "core/log_sink.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"
#include "ui/settings_dialog.h"
#include "ui/settings_state.h"
#include "ui/shortcut_keys.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"
#include "ui/ui_richedit_win32.h"

namespace sextant {

// Builds the settings dialog and routes its messages. On WM_INITDIALOG SETTINGS_CREATE makes the
// controls group by group and fills them from the global settings; from then on SETTINGS_BOX hands
// commands to SETTINGS_COMMAND and keys typed in the shortcut field to SETTINGS_KEY. SHCUTINDEX
// and SHCUTKEY are the state shared with those handlers, and SHCUT_DISPLAY redraws the shortcut
// controls whenever they must match the stored entry.
int32_t SHCUTINDEX = 0;
int32_t SHCUTKEY = 0;

namespace {

using namespace settings_ids;

// A one-line field: no vertical scroll bar (and, for the paths, no no-parent-notify bit).
HWND Field(const std::string& text, HWND dialog, int id, const UI_SCALE& s, int x, int y, int w, bool path) {
    HWND edit = UI_EDIT(text, dialog, id, s.X(x), s.Y(y), s.X(w), s.Y(9));
    // The last argument picks the style word: 0 for the window style, 1 for the extended style.
    UI_MODSTYLE(edit, 0, WS_VSCROLL, 0);
    if (path) UI_MODSTYLE(edit, 0, WS_EX_NOPARENTNOTIFY, 1);
    return edit;
}

void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

// Adds the entries in SHCUT order, so that a list position can be used directly as an index into
// SHCUT. The labels are read from the menus themselves.
void Shortcuts(HWND dialog, const UI_SCALE& s) {
    UI_GROUP(
        "Customize shortcuts : select a combination, use \"A\" button to check and apply, \"Del\" key To "
        "delete",
        dialog, 2003, s.X(6), s.Y(2), s.X(252), s.Y(20));
    HWND list = UI_COMBOBOX(dialog, SHORTCUTS, s.X(8), s.Y(9), s.X(130), s.Y(200));
    for (int32_t i = 0; i < SHCUTNB; ++i) {
        const TSHCUT& e = SHCUT[static_cast<size_t>(i)];
        const std::string text = MENU_GETTXT(reinterpret_cast<HMENU>(e.SCMENU), e.SCIDNT);
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // The index outlives the dialog, so it is checked against the current count before it is used
    // to read SHCUT.
    if (SHCUTINDEX < 0 || SHCUTINDEX >= SHCUTNB) SHCUTINDEX = 0;
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(SHCUTINDEX), 0);
    // Keeps the key without its modifier flags; Apply adds those again from the three boxes.
    SHCUTKEY = SHCUT[static_cast<size_t>(SHCUTINDEX)].SCCUR & SHCUT_KEYMASK;
    UI_CHECKBOX("Shift", dialog, SHIFT, s.X(140), s.Y(9), s.X(20), s.Y(10));
    UI_CHECKBOX("Ctrl", dialog, CTRL, s.X(165), s.Y(9), s.X(20), s.Y(10));
    UI_CHECKBOX("Alt", dialog, ALT, s.X(190), s.Y(9), s.X(18), s.Y(10));
    HWND key = UI_RICHEDIT("", dialog, KEY, s.X(218), s.Y(9), s.X(28), s.Y(10));
    // A rich edit sends EN_MSGFILTER only for the kinds of event enabled here. Without this mask
    // SETTINGS_BOX would see no key typed into the field.
    if (key) SendMessageA(key, EM_SETEVENTMASK, 0, ENM_KEYEVENTS | ENM_MOUSEEVENTS);
    UI_BUTTON("A", dialog, APPLY, s.X(248), s.Y(9), s.X(8), s.Y(10));
    // Must come last: it fills the three boxes and the key field made above.
    SHCUT_DISPLAY(dialog);
}

void Paths(HWND dialog, const UI_SCALE& s) {
    UI_GROUP("Files location, disc:\\path\\name[.exe]", dialog, 2001, s.X(6), s.Y(23), s.X(252), s.Y(42));
    UI_LABEL("FBC", dialog, 150, s.X(13), s.Y(33), s.X(18), s.Y(9));
    // These fields show copies of the settings; nothing typed in them counts until Ok reads them
    // back by the same ids.
    Field(FBCEXE, dialog, FBC, s, 33, 33, 201, true);
    UI_BUTTON("...", dialog, FBC_PICK, s.X(240), s.Y(33), s.X(12), s.Y(9));
    UI_LABEL("IDE", dialog, 155, s.X(13), s.Y(45), s.X(18), s.Y(9));
    Field(IDEEXE, dialog, IDE, s, 33, 45, 201, true);
    UI_BUTTON("...", dialog, IDE_PICK, s.X(240), s.Y(45), s.X(12), s.Y(9));
    UI_GROUP("Cmdline, parameters for compiling (-g added by default) and for the debuggee when debugging",
             dialog, 2002, s.X(6), s.Y(69), s.X(252), s.Y(45));
    UI_LABEL("CMPL", dialog, 100, s.X(13), s.Y(81), s.X(18), s.Y(9));
    Field(CMDLFBC, dialog, CMPL, s, 34, 81, 201, true);
    UI_LABEL("DBG", dialog, 100, s.X(13), s.Y(93), s.X(18), s.Y(9));
    Field(CMDEXE[0], dialog, DBG, s, 34, 93, 201, true);
}

// The radio buttons are made as children of the group box, so their positions count from its
// corner and they have to be looked up through it. The two trace boxes belong to the dialog
// itself, although they stand inside the frame.
void Log(HWND dialog, const UI_SCALE& s) {
    HWND group = UI_GROUP("Advanced log (Sextant path\\dbg_log_file.txt)", dialog, LOG_GROUP, s.X(6),
                          s.Y(123), s.X(226), s.Y(36));
    const char* texts[4] = {"Screen", "File ", "Screen/file", "None"};
    const int xs[4] = {10, 50, 85, 130};
    const int checked = SETTINGS_LOG_RADIO(FLAGLOG);
    for (int i = 0; i < 4; ++i) {
        // LOG_SCREEN + i gives ids 201 to 204, the same numbering Ok uses to read them.
        HWND radio = UI_RADIO(texts[i], group, LOG_SCREEN + i, s.X(xs[i]), s.Y(8), s.X(35), s.Y(15));
        SendMessageA(radio, BM_SETCHECK, i == checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    UI_CHECKBOX("Trace proc On", dialog, TRACE_PROC, s.X(175), s.Y(130), s.X(55), s.Y(15));
    UI_CHECKBOX("Trace line On", dialog, TRACE_LINE, s.X(175), s.Y(142), s.X(55), s.Y(15));
    Check(dialog, TRACE_PROC, FLAGTRACE != 0);
    // Tests the line bit alone: FLAGTRACE 1 checks just the first box, 3 checks both.
    Check(dialog, TRACE_LINE, (FLAGTRACE & 2) != 0);
}

void Display(HWND dialog, const UI_SCALE& s) {
    UI_LABEL("10000> Delay auto (ms) >50", dialog, 170, s.X(6), s.Y(162), s.X(75), s.Y(9));
    // AUTOSTEP is atomic, hence the explicit load before it is turned into text.
    Field(std::to_string(AUTOSTEP.load()), dialog, DELAY, s, 83, 162, 25, false);
    UI_CHECKBOX("Verbose mode On (proc/var)", dialog, VERBOSE, s.X(130), s.Y(162), s.X(85), s.Y(9));
    // FLAGVERBOSE is stored as 255 when on, which as a signed byte is -1.
    Check(dialog, VERBOSE, static_cast<int8_t>(FLAGVERBOSE) == -1);
    HWND group = UI_GROUP("Position current source line,x lines from top and x lines before bottom", dialog,
                          POS_GROUP, s.X(6), s.Y(175), s.X(170), s.Y(20));
    HWND three = UI_RADIO("3 lines ", group, POS_3, s.X(10), s.Y(7), s.X(35), s.Y(10));
    HWND five = UI_RADIO("5 lines", group, POS_5, s.X(50), s.Y(7), s.X(39), s.Y(10));
    // A DSPOFS other than 2 shows as "5 lines", the same two-way choice Ok makes when it stores 2
    // or 4.
    SendMessageA(DSPOFS == 2 ? three : five, BM_SETCHECK, BST_CHECKED, 0);
    // BS_MULTILINE lets the button break its text at the "\r" that SETTINGS_FONT_TEXT puts after
    // "Change font".
    UI_BUTTON(SETTINGS_FONT_TEXT(FONTNAME, FONTSIZE), dialog, FONT, s.X(240), s.Y(126), s.X(60), s.Y(20),
              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_MULTILINE);
    UI_CHECKBOX("Enabled tooltips", dialog, TOOLTIPS, s.X(240), s.Y(145), s.X(55), s.Y(15));
    UI_CHECKBOX("Shw/exp when hovering", dialog, HOVER, s.X(240), s.Y(155), s.X(70), s.Y(15));
    Check(dialog, TOOLTIPS, FLAGTOOLTIP == -1);
    Check(dialog, HOVER, FLAGHOVER == -1);
}

// The buttons share one column and differ in text, id and height on the dialog; a new colour needs
// a row here and a case in SETTINGS_COMMAND.
void Colours(HWND dialog, const UI_SCALE& s) {
    const struct {
        const char* text;
        int id;
        int y;
    } buttons[] = {{"Color Bkgrd", CLR_BKGRD, 25},
                   {"Color current line", CLR_CURLINE, 41},
                   {"Color tmp breakpoint", CLR_TMPBRK, 57},
                   {"Color per breakpoint", CLR_PERBRK, 73},
                   {"Color keywords", CLR_KEYWORD, 89}};
    for (const auto& b : buttons)
        UI_BUTTON(b.text, dialog, b.id, s.X(270), s.Y(b.y), s.X(35), s.Y(15),
                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_MULTILINE);
    UI_BUTTON(SETTINGS_HGLT_TEXT(HGLTFLAG), dialog, HGLT, s.X(270), s.Y(105), s.X(35), s.Y(15),
              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_MULTILINE);
    UI_BUTTON("Ok", dialog, OK, s.X(240), s.Y(171), s.X(35), s.Y(15));
    UI_BUTTON("Cancel", dialog, CANCEL, s.X(283), s.Y(171), s.X(35), s.Y(15));
}

}  // namespace

// The order of these calls is also the Tab order, since controls are visited in the order they are
// created.
void SETTINGS_CREATE(HWND dialog) {
    const UI_SCALE s = UI_DLGSCALE(dialog);
    Shortcuts(dialog, s);
    Paths(dialog, s);
    Log(dialog, s);
    Display(dialog, s);
    Colours(dialog, s);
}

// Shows what is stored in SCCUR, not the key being typed, so calling it after a refused
// combination brings the old one back. An index out of range is shown like an entry without a
// shortcut.
void SHCUT_DISPLAY(HWND dialog) {
    const int32_t code =
        SHCUTINDEX >= 0 && SHCUTINDEX < SHCUTNB ? SHCUT[static_cast<size_t>(SHCUTINDEX)].SCCUR : 0;
    const TSHCUTPARTS parts = SHCUT_PARTS(code);
    Check(dialog, SHIFT, parts.SHIFT);
    Check(dialog, CTRL, parts.CTRL);
    Check(dialog, ALT, parts.ALT);
    // Code 0 means no shortcut and empties the field rather than naming key 0. The temporary
    // string lives until the call has returned.
    SetDlgItemTextA(dialog, KEY, code == 0 ? "" : SHCUT_TXT(parts.KEY, 0).c_str());
}

INT_PTR CALLBACK SETTINGS_BOX(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            SETTINGS_CREATE(dialog);
            return TRUE;
        case WM_COMMAND:
            SETTINGS_COMMAND(dialog, LOWORD(wparam), HIWORD(wparam));
            return TRUE;
        case WM_NOTIFY: {
            // MSGFILTER starts with the NMHDR that every notification carries. The fields after it
            // may be read only once the id and the code have matched.
            const auto* filter = reinterpret_cast<const MSGFILTER*>(lparam);
            if (filter->nmhdr.idFrom != static_cast<UINT_PTR>(KEY) || filter->nmhdr.code != EN_MSGFILTER)
                return FALSE;
            // Mouse events are enabled in the mask too, and are left to the control here.
            if (filter->msg != WM_KEYDOWN) return FALSE;
            // A dialog procedure's TRUE only says that the message was handled; the answer for the
            // control goes through DWLP_MSGRESULT, where nonzero makes it drop the key.
            // SETTINGS_KEY runs first, as an argument, so the messages it sends can't overwrite
            // that answer.
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT,
                              SETTINGS_KEY(dialog, static_cast<int32_t>(filter->wParam)));
            return TRUE;
        }
        case WM_CLOSE:
            // Ends like "Cancel", with 0: settings already applied at once stay as they are.
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

void SETTINGS_OPEN() { UI_MDIALOG(SETTINGS_BOX, "Settings", WINDMAIN, 50, 25, 337, 196); }

}  // namespace sextant
