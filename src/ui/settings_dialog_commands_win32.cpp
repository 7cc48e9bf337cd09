// The settings dialog's commands: the file choosers, the trace boxes that go together, the
// shortcut entry chosen, checked and applied or deleted, the colours, highlighting and font
// applied at once, and "Ok", which takes over the other settings. Window thread.
#include <windows.h>

#include <commdlg.h>

#include "engine/engine_state.h"
#include "engine/proc_tracking.h"
#include "engine/start_recent.h"
#include "engine/threads.h"
#include "inspect/running_vars.h"
#include "inspect/value_format.h"
#include "inspect/var_tree_win32.h"
#include "sourceview/keyword_scan.h"
#include "sourceview/source_panes.h"
#include "sourceview/source_panes_win32.h"
#include "ui/display_state.h"
#include "core/log_sink.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"
#include "ui/settings_apply_win32.h"
#include "ui/settings_dialog.h"
#include "ui/settings_dialog_win32.h"
#include "ui/settings_state.h"
#include "ui/shortcut_keys.h"
#include "ui/ui_dialogs_win32.h"
#include "ui/ui_fonts_win32.h"

namespace sextant {

namespace {

using namespace settings_ids;

// Acts on the clicks and keys that SETTINGS_BOX passes on. SETTINGS_COMMAND picks the action by
// control id. Colours, highlighting, font and shortcuts write their globals at once and so survive
// "Cancel", while the other controls are read in Ok. Shortcut editing shares SHCUTINDEX and
// SHCUTKEY: Selected sets both, SETTINGS_KEY replaces the key, and Apply joins it with the Shift,
// Ctrl and Alt boxes.
constexpr int FIELD_MAX = 299;

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

std::string Text(HWND dialog, int id) {
    char text[FIELD_MAX + 1] = {};
    // A longer text is cut to FIELD_MAX characters, with the ending zero still in the buffer.
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// A radio button inside its group box.
bool RadioChecked(HWND dialog, int group, int id) {
    // The radio buttons are children of the group box, so the dialog can't find them by id
    // directly: the group is looked up first.
    return SendMessageA(GetDlgItem(GetDlgItem(dialog, group), id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Pick(HWND dialog, int field, const char* title, const char* filter) {
    // An empty result leaves the field as it was. The setting itself changes in Ok.
    const std::string chosen = UI_GETFILENAME(title, filter, dialog, 0, "");
    if (!chosen.empty()) SetDlgItemTextA(dialog, field, chosen.c_str());
}

// Handed to SHCUT_CHECK as a callback to name an entry; `entry` must be a valid SHCUT index.
std::string EntryText(int32_t entry) {
    const TSHCUT& e = SHCUT[static_cast<size_t>(entry)];
    return MENU_GETTXT(reinterpret_cast<HMENU>(e.SCMENU), e.SCIDNT);
}

void Apply(HWND dialog) {
    if (SHCUTINDEX < 0 || SHCUTINDEX >= SHCUTNB) return;
    // The key part and the modifier flags occupy separate bits, so adding them is the same as
    // combining them.
    const int32_t code = SHCUTKEY + (Checked(dialog, SHIFT) ? SHCUT_SHIFT : 0) +
                         (Checked(dialog, ALT) ? SHCUT_ALT : 0) + (Checked(dialog, CTRL) ? SHCUT_CTRL : 0);
    // A true result means the combination is refused: the controls go back to the stored shortcut
    // and SCCUR is not touched.
    if (SHCUT_CHECK(SHCUTINDEX, code, EntryText)) {
        SHCUT_DISPLAY(dialog);
        return;
    }
    SHCUT[static_cast<size_t>(SHCUTINDEX)].SCCUR = code;
    MENU_UPDATE(SHCUTINDEX, "");
}

void Selected(HWND dialog) {
    // With nothing selected this is CB_ERR, -1, which the range test drops. A valid position
    // serves as the SHCUT index, as the list is filled in that order.
    const auto index = static_cast<int32_t>(SendDlgItemMessageA(dialog, SHORTCUTS, CB_GETCURSEL, 0, 0));
    if (index < 0 || index >= SHCUTNB) return;
    SHCUTINDEX = index;
    SHCUTKEY = SHCUT[static_cast<size_t>(index)].SCCUR & SHCUT_KEYMASK;
    SHCUT_DISPLAY(dialog);
}

// Colours applied at once; `apply` shows the new colour where it is used.
void Colour(uint32_t& colour, void (*apply)()) {
    const uint32_t chosen = COLOR_CHANGE(colour);
    // Cancelling gives back the same colour, so nothing is repainted.
    if (chosen == colour) return;
    // Stored before apply(), which takes no argument and reads the global.
    colour = chosen;
    apply();
}

void Highlight(HWND dialog) {
    HGLTFLAG = HGLTFLAG == -1 ? 0 : -1;
    SetDlgItemTextA(dialog, HGLT, SETTINGS_HGLT_TEXT(HGLTFLAG).c_str());
    HGLT_ALL();
}

void Font(HWND dialog) {
    // When the font dialog is accepted, the choice is read from FONTNAME and FONTSIZE.
    if (!UI_FONTDLG(dialog)) return;
    SetDlgItemTextA(dialog, FONT, SETTINGS_FONT_TEXT(FONTNAME, FONTSIZE).c_str());
    FONT_CHANGE(FONTNAME, FONTSIZE);
}

void Ok(HWND dialog) {
    CMDLFBC = Text(dialog, CMPL);
    CMDEXE[0] = Text(dialog, DBG);
    FBCEXE = Text(dialog, FBC);
    IDEEXE = Text(dialog, IDE);
    FLAGTRACE = SETTINGS_TRACE(Checked(dialog, TRACE_PROC), Checked(dialog, TRACE_LINE));
    // 255 read as a signed byte is -1, the value the dialog tests for when it opens.
    FLAGVERBOSE = Checked(dialog, VERBOSE) ? 255 : 0;
    FLAGTOOLTIP = Checked(dialog, TOOLTIPS) ? -1 : 0;
    TOOLTIPS_ACTIVATE();
    FLAGHOVER = Checked(dialog, HOVER) ? -1 : 0;
    // With a debuggee present its displays are filled again, after FLAGVERBOSE has its new value.
    if (PRUN != 0) {
        PROC_UPDATE();
        VAR_SH();
        PROC_SH();
        THREAD_TEXT(-1);
    }
    bool radios[4];
    // Relies on the four log ids being consecutive, in the order SETTINGS_LOG expects.
    for (int i = 0; i < 4; ++i) radios[i] = RadioChecked(dialog, LOG_GROUP, LOG_SCREEN + i);
    const uint8_t before = FLAGLOG;
    FLAGLOG = SETTINGS_LOG(radios);
    // Log outputs are closed when the mode changes from one that was logging: 2 to 3 closes them,
    // 0 to 2 does not.
    if (FLAGLOG != before && before != 0) DBG_PRT(LOG_CLOSE_ALL);
    AUTOSTEP = SETTINGS_AUTOSTEP(Text(dialog, DELAY));
    DSPOFS = RadioChecked(dialog, POS_GROUP, POS_3) ? 2 : 4;
    // 1 tells the dialog's opener that it was accepted; the other exits give 0.
    EndDialog(dialog, 1);
}

}  // namespace

void SETTINGS_COMMAND(HWND dialog, int id, int code) {
    switch (id) {
        case FBC_PICK:
            return Pick(dialog, FBC, "Select Exe file", "FBC *.exe|fbc.exe||");
        case IDE_PICK:
            return Pick(dialog, IDE, "Select IDE file", "*.exe|*.exe||");
        case TRACE_PROC:
            // This case and the next keep "line" from being checked without "proc". CheckDlgButton
            // sends no click, so the two do not set each other off.
            if (!Checked(dialog, TRACE_PROC)) Check(dialog, TRACE_LINE, false);
            return;
        case TRACE_LINE:
            if (Checked(dialog, TRACE_LINE)) Check(dialog, TRACE_PROC, true);
            return;
        case SHORTCUTS:
            if (code == CBN_SELCHANGE) Selected(dialog);
            return;
        case APPLY:
            return Apply(dialog);
        case CLR_BKGRD:
            return Colour(CLRRICHEDIT, PANES_BACKGROUND);
        case HGLT:
            return Highlight(dialog);
        case CLR_KEYWORD:
            return Colour(CLRKEYWORD, HGLT_ALL);
        case CLR_CURLINE:
            return Colour(CLRCURLINE, DSP_COLOR);
        case CLR_TMPBRK:
            return Colour(CLRTMPBRK, DSP_COLOR);
        case CLR_PERBRK:
            return Colour(CLRPERBRK, DSP_COLOR);
        case FONT:
            return Font(dialog);
        case OK:
            return Ok(dialog);
        case CANCEL:
        case IDCANCEL:  // Escape
            EndDialog(dialog, 0);
            return;
        default:
            return;
    }
}

// Delete clears the stored shortcut and its menu label at once, while another key is just
// remembered until "A" is pressed. The result is true on each path, so the rich edit never inserts
// the character itself.
bool SETTINGS_KEY(HWND dialog, int32_t vk) {
    if (SHCUTINDEX < 0 || SHCUTINDEX >= SHCUTNB) return true;
    if (vk == SX_VK_DELETE) {
        SHCUT[static_cast<size_t>(SHCUTINDEX)].SCCUR = 0;
        SHCUTKEY = 0;
        SHCUT_DISPLAY(dialog);
        MENU_UPDATE(SHCUTINDEX, "");
        return true;
    }
    const std::string name = SHCUT_TXT(vk, 0);
    SetDlgItemTextA(dialog, KEY, name.c_str());
    // A key without a name shows "Error" in the field and leaves the previous SHCUTKEY.
    if (name != "Error") SHCUTKEY = vk;
    return true;
}

uint32_t COLOR_CHANGE(uint32_t colour) {
    COLORREF custom[16] = {};
    CHOOSECOLORA choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = WINDMAIN;
    choose.rgbResult = colour;
    choose.lpCustColors = custom;
    // CC_RGBINIT is what makes the dialog start from rgbResult.
    choose.Flags = CC_FULLOPEN | CC_RGBINIT;
    return ChooseColorA(&choose) ? static_cast<uint32_t>(choose.rgbResult) : colour;
}

}  // namespace sextant
