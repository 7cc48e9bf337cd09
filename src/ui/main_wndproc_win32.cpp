// Window procedure of the main window: every message it handles, the closing question and the
// shut-down sequence; the notifications and pop-up menus are in main_wndproc_notify_win32.cpp.
// Window thread.
#include "ui/main_wndproc_win32.h"
#include "inspect/shwexp_hover_win32.h"

#include <shellapi.h>

#include <functional>
#include <optional>

#include "core/messages.h"
#include "core/view.h"
#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/engine_lock.h"
#include "engine/engine_state.h"
#include "engine/watch_link.h"
#include "ui/dispatch.h"
#include "ui/dispatch_win32.h"
#include "ui/display_state.h"
#include "ui/gui_view_win32.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"
#include "ui/settings_file_win32.h"
#include "ui/small_dialogs_win32.h"
#include "ui/ui_fonts_win32.h"
#include "ui/ui_tooltips_win32.h"
#include "ui/window_call_win32.h"

namespace sextant {

namespace {

// Client position of the left-button press that started dragging the mini window.
int X = 0, Y = 0;

void OnDestroy(HWND window) {
    // Watches and breakpoints of a program that was loaded are kept for its next run.
    if (SOURCENB != -1) {
        if (WatchLink* watches = WATCH_LINK()) watches->save();
        BRK_SAV();
    }
    INI_WRITE();
    if (UI_HTOOLTIP) DestroyWindow(UI_HTOOLTIP);
    UI_HTOOLTIP = nullptr;
    MENU_DESTROY();
    BX_CLOSING();
    for (auto& bitmap : BMB) bitmap.reset();
    FONTHDL.reset();
    FONTBOLD.reset();
    DragAcceptFiles(window, FALSE);
    PostQuitMessage(0);
}

LRESULT Command(WPARAM wparam) {
    const int32_t id = LOWORD(wparam);
    const int32_t code = HIWORD(wparam);
    // The source panes' own notifications (ID_SOURCEPANE) are not commands.
    if (id != ID_SOURCEPANE) DISPATCH(id, code);
    return 0;
}

}  // namespace

bool CLOSE_ASK() {
    const int notes = DBGEDIT1 ? GetWindowTextLengthA(DBGEDIT1) : 0;
    return UI_QUESTION(CLOSE_CAPTION, CLOSE_TEXT(PRUN != 0, static_cast<size_t>(notes)), SX_MB_ICONWARNING);
}

namespace {

// The messages whose handling reads or changes the engine's shared state: they run under its lock.
bool TouchesEngine(UINT message) {
    switch (message) {
        case WM_CONTEXTMENU:
        case WM_KEYDOWN:
        case WM_DROPFILES:
        case WM_COMMAND:
        case WM_NOTIFY:
        case MSG_TREECHECK:
        case WM_CLOSE:
            return true;
        default:
            return false;
    }
}

}  // namespace

LRESULT CALLBACK WNDPROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    std::optional<EngineHold> hold;
    if (TouchesEngine(message)) hold.emplace();
    switch (message) {
        case WM_CREATE:
            return 0;
        case WM_SIZE:
            DSP_SIZE();
            DSP_SIZECALC();
            return 0;
        case WM_LBUTTONDOWN:
            if (DSPTYP >= DSPTYP_MINI) {
                SetCapture(window);
                X = static_cast<short>(LOWORD(lparam));
                Y = static_cast<short>(HIWORD(lparam));
            }
            return 0;
        case WM_MOUSEMOVE:
            if (wparam == MK_LBUTTON && DSPTYP >= DSPTYP_MINI) {
                POINT PNT{};
                GetCursorPos(&PNT);
                SetWindowPos(window, nullptr, PNT.x - X, PNT.y - Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            }
            return 0;
        case WM_LBUTTONUP:
            ReleaseCapture();
            return 0;
        case WM_CONTEXTMENU:
            WNDPROC_CONTEXTMENU(reinterpret_cast<HWND>(wparam));
            return 0;
        case WM_KEYDOWN:
            return SHCUT_KEYDOWN(static_cast<int32_t>(wparam));
        case WM_DROPFILES:
            DRAG_EXE(reinterpret_cast<HDROP>(wparam));
            return 0;
        case WM_COMMAND:
            return Command(wparam);
        case WM_NOTIFY:
            return WNDPROC_NOTIFY(*reinterpret_cast<const NMHDR*>(lparam), lparam);
        case MSG_TREECHECK:
            WNDPROC_TREECHECK(wparam, reinterpret_cast<HTREEITEM>(lparam));
            return 0;
        case MSG_WINDOWCALL:
            // Work of another thread carried out here (the view, a pane created on demand).
            return WINDOW_CALL_RUN(lparam);
        case WM_CLOSE:
            if (CLOSE_ASK()) DestroyWindow(window);
            return 0;
        case WM_TIMER:
            if (SHWEXP_HOVER_TIMER(window, wparam)) return 0;
            return DefWindowProcW(window, message, wparam, lparam);
        case WM_DESTROY:
            OnDestroy(window);
            return 0;
        case WM_NOTIFYFORMAT:
            // The window is a Unicode one so that its title shows any path; its controls still
            // send the notifications that the handlers read.
            return NFR_ANSI;
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace sextant
