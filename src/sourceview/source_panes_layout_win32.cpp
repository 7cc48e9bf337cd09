// The enlarged layouts of the main window, the marks of the lines where no breakpoint can be set, and
// the jump to a line number. Window thread.
#include <windows.h>

#include <richedit.h>

#include <algorithm>
#include <cstdlib>

#include "sourceview/source_panes_format_win32.h"
#include "sourceview/source_panes_win32.h"
#include "ui/display_state.h"
#include "ui/main_window_win32.h"

namespace sextant {

namespace {

// Null handles are skipped, so callers can pass windows that do not exist without testing them
// first.
void Show(HWND window, bool shown) {
    if (window) ShowWindow(window, shown ? SW_SHOW : SW_HIDE);
}

void ShowLower(bool shown) {
    Show(BMKH, shown);
    Show(LISTVIEW1, shown);
    Show(BRKVHND, shown);
    for (HWND label : WTCHLBL) Show(label, shown);
}

void ShowEnlargeButtons(bool shown) {
    Show(BUTENLRSRC, shown);
    Show(BUTENLRVAR, shown);
    Show(BUTENLRMEM, shown);
}

// The layout recomputed, and what fits in the pane with it: the pane's size changed.
void Relayout() {
    DSP_SIZE();
    DSP_SIZECALC();
}

// Zero-based line holding the start of the selection. With a valid kept text it comes from the
// line starts: upper_bound finds the first start beyond the caret, and the line before that one
// holds it. With starts 0, 5, 9 and the caret at 5 or 7, it finds index 2 and returns 1. Otherwise
// the control is asked.
int32_t CaretLine(HWND H) {
    CHARRANGE range{};
    SendMessageA(H, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    if (const TPANETEXT* text = PANE_TEXT(PANE_INDEX(H)); text && text->VALID) {
        const auto at = std::upper_bound(text->LS.begin(), text->LS.end(), range.cpMin);
        return static_cast<int32_t>(at - text->LS.begin()) - 1;
    }
    return static_cast<int32_t>(SendMessageA(H, EM_EXLINEFROMCHAR, 0, range.cpMin));
}

}  // namespace

// Works as a toggle: from any enlarged layout a call goes back to normal whatever T is, and T then
// only decides whether DBGEDIT1 is hidden. From the normal layout, T selects what is enlarged.
void DSP_HIDE(int32_t T) {
    if (DSPTYP != DSPTYP_NORMAL) {
        DSPTYP = DSPTYP_NORMAL;
        Relayout();
        if (T == DSPTYP_NOTES) Show(DBGEDIT1, false);
        ShowEnlargeButtons(true);
        Show(HTAB1, true);
        Show(HTAB2, true);
        Show(RICHEDITCUR, true);
        if (HWND pane = RICHEDITCUR) SetFocus(pane);
        Show(TVIEWCUR, true);
        ShowLower(true);
        return;
    }
    DSPTYP = T;
    ShowEnlargeButtons(false);
    // The notes layout keeps the tabs, the source pane and the tree on screen; only the lower
    // windows and the enlarge buttons go.
    if (T != DSPTYP_NOTES) {
        Show(HTAB1, false);
        Show(HTAB2, false);
        Show(RICHEDITCUR, false);
        Show(TVIEWCUR, false);
    }
    ShowLower(false);
    Relayout();
    switch (T) {
        case DSPTYP_SOURCE:
            Show(RICHEDITCUR, true);
            Show(HTAB1, true);
            Show(BUTENLRSRC, true);
            break;
        case DSPTYP_TREES:
            Show(HTAB2, true);
            Show(TVIEWCUR, true);
            Show(BUTENLRVAR, true);
            break;
        case DSPTYP_NOTES:
            Show(DBGEDIT1, true);
            if (DBGEDIT1) SetFocus(DBGEDIT1);
            break;
        case DSPTYP_MEMORY:
            Show(LISTVIEW1, true);
            Show(BUTENLRMEM, true);
            break;
        default:
            break;
    }
}

void DSP_NOACCESS() {
    HWND H = RICHEDITCUR;
    if (!H) return;
    TPANETEXT* text = PANE_TEXT(PANE_INDEX(H));
    // An edited text no longer matches the pane, so line starts and lengths are then asked of the
    // control.
    if (text && !text->VALID) text = nullptr;
    const int32_t count = text ? text->lines() : static_cast<int32_t>(SendMessageA(H, EM_GETLINECOUNT, 0, 0));
    // One flag per pane line, however long the source.
    const std::vector<bool> executable = NOACCESS_EXECUTABLE(SHWTAB, count);
    if (TVIEWVAR) SetFocus(TVIEWVAR);
    SendMessageA(H, EM_HIDESELECTION, TRUE, 0);
    std::vector<std::pair<int32_t, int32_t>> green;
    for (int32_t m = 0; m < count; ++m) {
        if (executable[static_cast<size_t>(m)]) continue;
        const int32_t start = text ? text->LS[static_cast<size_t>(m)]
                                   : static_cast<int32_t>(SendMessageA(H, EM_LINEINDEX, m, 0));
        // EM_LINELENGTH takes a character position, not a line number, hence the start found
        // first.
        const int32_t length =
            text ? text->length(m) : static_cast<int32_t>(SendMessageA(H, EM_LINELENGTH, start, 0));
        if (length <= 0) continue;
        green.emplace_back(start, length);
        // PANETEXT_PLAN leaves MARKED lines alone, so keyword colouring at paint or in idle time
        // does not overwrite the green.
        if (text) PANETEXT_SETSTATE(*text, m, LINEFMT::MARKED);
    }
    FORMAT_PLAIN(H, green, CLRNOACCESS);
    SendMessageA(H, EM_HIDESELECTION, FALSE, 0);
    SetFocus(H);
    // CURLIG counts from 1 and SEL_LINE from 0; before a stop this passes -1.
    SEL_LINE(CURLIG - 1, 0, STYLE_NONE, H, -1);
}

std::string LINE_GOTO_TITLE() {
    HWND H = RICHEDITCUR;
    const int32_t line = H ? CaretLine(H) + 1 : 1;
    return "Current line " + std::to_string(line) + ", Goto line ?";
}

void LINE_GOTO() {
    if (!SOURCEVIEW_HOOKS.input_box) return;
    const std::string answer = SOURCEVIEW_HOOKS.input_box(LINE_GOTO_TITLE(), "", 25);
    const long number = std::strtol(answer.c_str(), nullptr, 10);
    if (number - 1 >= 0) SEL_LINE(static_cast<int32_t>(number - 1), 0, STYLE_NONE, RICHEDITCUR, -1);
}

}  // namespace sextant
