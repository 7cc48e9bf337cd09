// Start-up of the window thread: the window class, the main window with every control it will
// ever have, and the message loop shared by the main window and every modeless dialog.
// Window thread.
#include "ui/main_window_win32.h"

#include <commctrl.h>

#include <string>

#include "engine/start_debuggee_win32.h"
#include "engine/wide_text_win32.h"
#include "ui/display_state.h"
#include "ui/gui_view_win32.h"
#include "ui/main_wndproc_win32.h"
#include "core/messages.h"
#include "ui/settings_file_win32.h"
#include "ui/toolbar_state_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_fonts_win32.h"
#include "ui/ui_tooltips_win32.h"

namespace sextant {

HWND WINDMAIN = nullptr;
HWND HTAB1 = nullptr, HTAB2 = nullptr;
HWND TVIEWVAR = nullptr, TVIEWPRC = nullptr, TVIEWTHD = nullptr, TVIEWWCH = nullptr;
std::atomic<HWND> TVIEWCUR{nullptr};
std::atomic<HWND> RICHEDITCUR{nullptr};
HWND HCURLINE = nullptr, BMKH = nullptr, BRKVHND = nullptr, DBGEDIT1 = nullptr, DBGSTATUS = nullptr,
     LISTVIEW1 = nullptr;
std::array<HWND, 4> WTCHLBL{};
RECT RECSAV{};
BrushHandle HBRSH;

namespace {

const char* const MAIN_TITLE = "DEBUG (1.07-32bit) ";

constexpr DWORD TREE_STYLE =
    WS_CHILD | TVS_SHOWSELALWAYS | TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS;  // shown or not

void CreateFonts() {
    // At start-up both are italic; a font setting applied later (FONT_APPLY) makes them upright.
    const std::string face = UI_FONT_FACE(FONTNAME);
    FONTHDL = UI_SET_FONT(face, FONTSIZE, FW_NORMAL, true, false, false);
    FONTBOLD = UI_SET_FONT(face, FONTSIZE, 600, true, false, false);
}

HWND Tree(int id, DWORD style) {
    HWND tree = UI_TREEVIEW(WINDMAIN, id, 478, 65, 315, 365, style, 0);
    SendMessageA(tree, WM_SETFONT, reinterpret_cast<WPARAM>(FONTHDL.get()), 0);
    return tree;
}

void CreateTrees() {
    HTAB2 = UI_TAB(WINDMAIN, ID_TABTREES, 478, 43, 315, 25);
    TAB_ADD(0, HTAB2, "Proc/var");
    TAB_ADD(1, HTAB2, "Procrs");
    TAB_ADD(2, HTAB2, "Threads");
    TAB_ADD(3, HTAB2, "Watched var");
    TVIEWVAR = Tree(ID_TREEVAR, TREE_STYLE | WS_VISIBLE | TVS_INFOTIP);
    // NOTE(2026-12-22): the check-box style is given after creation, as the tree view asks, so that
    // its state images are made on every version of the control.
    TVIEWPRC = Tree(ID_TREEPRC, TREE_STYLE);
    UI_MODSTYLE(TVIEWPRC, TVS_CHECKBOXES, 0, 0);
    TVIEWTHD = Tree(ID_TREETHD, TREE_STYLE);
    UI_MODSTYLE(TVIEWTHD, TVS_CHECKBOXES, 0, 0);
    TVIEWWCH = Tree(ID_TREEWCH, TREE_STYLE);
    TVIEWCUR = TVIEWVAR;
}

void CreateSources() {
    HTAB1 = UI_TAB(WINDMAIN, ID_TABSOURCES, 3, 43, 475, 25);
    TAB_ADD(0, HTAB1, "Sources");
    HWND pane0 = RICHEDIT_PANE(0);
    RICHEDITCUR = pane0;
    if (pane0) ShowWindow(pane0, SW_SHOW);
}

void CreateLowerControls() {
    HCURLINE = UI_LABEL("Current line:", WINDMAIN, ID_CURLINE, 3, 28, 790, 16);
    BMKH = UI_COMBOBOX(WINDMAIN, ID_BOOKMARKS, 3, 430, 790, 100);
    const int watch_x[4] = {3, 398, 3, 398};
    const int watch_y[4] = {448, 448, 464, 464};
    for (int i = 0; i < 4; ++i) {
        WTCHLBL[i] = UI_LABEL("Watch " + std::to_string(i + 1), WINDMAIN, ID_WATCH1 + i, watch_x[i],
                              watch_y[i], 395, 16);
        UI_CREATETOOLTIPS(WTCHLBL[i], "Left  Click to Select\rRight Click to Reset");
    }
    BRKVHND = UI_LABEL("Break on var", WINDMAIN, ID_BRKV, 3, 480, 790, 16);
    DBGEDIT1 = UI_EDIT(
        "", WINDMAIN, ID_NOTES, 3, 430, 790, 143,
        WS_CHILD | WS_HSCROLL | WS_VSCROLL | ES_WANTRETURN | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE,
        UI_EDGE);
    DBGSTATUS = UI_STATUS("No Program", WINDMAIN, ID_STATUSBAR);
    SendMessageA(DBGSTATUS, SB_SETPARTS, STATUS_PARTS.size(), reinterpret_cast<LPARAM>(STATUS_PARTS.data()));
    LISTVIEW1 = UI_LISTVIEW(WINDMAIN, ID_DUMP, 3, 496, 790, 37);
}

}  // namespace

bool WINMAIN_INIT(HINSTANCE instance) {
    UI_HINSTANCE = instance;
    // A Unicode class: the title names the debuggee's path, which may lie outside the ANSI code page.
    const std::wstring class_name = TEXT_WIDE(UI_SZAPPNAME);
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WNDPROC;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = class_name.c_str();
    if (!RegisterClassW(&wc)) {
        UI_MESSAGE("DEBUGGER", "Failed to register the window class", SX_MB_ICONERROR);
        return false;
    }
    INITCOMMONCONTROLSEX classes{
        sizeof classes, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                            ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS | ICC_DATE_CLASSES | ICC_USEREX_CLASSES};
    InitCommonControlsEx(&classes);
    return true;
}

void UI_WIN() {
    WINDMAIN = UI_FORM(MAIN_TITLE, 0, 0, 900, 590, 0, WS_EX_ACCEPTFILES);
    if (!WINDMAIN) return;
    CreateFonts();
    TOOLBAR_CREATE();
    CreateTrees();
    CreateSources();
    CreateLowerControls();
    UI_STATE_INIT();
    DSP_SIZE();
    DSP_SIZECALC();
    INI_READ();
    UI_SHOW(WINDMAIN);
}

int UI_MSGLOOP() {
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        HWND active = GetActiveWindow();
        if (active && IsDialogMessageA(active, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int WINMAIN(HINSTANCE instance) {
    if (!WINMAIN_INIT(instance)) return 0;
    VIEW_SET_SINK(&GUI_VIEW());
    UI_WIN();
    // A file named on the command line is started once the window is shown.
    if (!SEXTANT_ARGUMENTS().empty()) TREAT_FILE("");
    return UI_MSGLOOP();
}

}  // namespace sextant
