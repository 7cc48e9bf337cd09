// The source part of the main window's view, and the hand-over of its work from the debug thread to
// the window thread through a hidden message window. Any thread calls; the work runs on the window
// thread, which owns the panes (a format change sent across threads costs a thread switch per
// message, and the highlighting of one source sends thousands).
#include "sourceview/source_panes_sink_win32.h"

#include <windows.h>

#include <richedit.h>

#include <algorithm>
#include <atomic>

#include "debuginfo/tables.h"
#include "sourceview/source_load_win32.h"
#include "sourceview/source_panes_win32.h"
#include "ui/main_window_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/window_call_win32.h"

namespace sextant {

namespace {

const char* const CALL_CLASS = "SextantSourceView";

std::atomic<HWND> call_window{nullptr};
std::atomic<DWORD> window_thread{0};

LRESULT CALLBACK CallProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == MSG_WINDOWCALL) return WINDOW_CALL_RUN(lparam);
    return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

void SOURCEVIEW_INIT() {
    if (call_window) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = CallProc;
    wc.hInstance = UI_HINSTANCE ? UI_HINSTANCE : GetModuleHandleA(nullptr);
    wc.lpszClassName = CALL_CLASS;
    RegisterClassA(&wc);
    HWND window =
        CreateWindowExA(0, CALL_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (!window) return;
    window_thread = GetCurrentThreadId();
    call_window = window;
}

bool SOURCEVIEW_ON_WINDOW_THREAD() {
    const DWORD owner = window_thread;
    return owner == 0 || owner == GetCurrentThreadId();
}

void SOURCEVIEW_CALL(const std::function<void()>& work) { WINDOW_CALL(call_window, work); }

void SourceViewSink::load_sources(int first) {
    SOURCEVIEW_CALL([first] { LOAD_SOURCES(first); });
}

void SourceViewSink::dsp_change(int32_t line) {
    SOURCEVIEW_CALL([line] { DSP_CHANGE(line); });
}

void SourceViewSink::sources_reset(bool keep_panes) {
    SOURCEVIEW_CALL([keep_panes] { SOURCES_RESET(keep_panes); });
}

std::string SourceViewSink::exception_line(int32_t line) {
    std::string text;
    SOURCEVIEW_CALL([line, &text] {
        if (line < 1 || line > std::min(LINENB, LINEMAX)) return;
        const TLINE& l = RLINE[static_cast<size_t>(line)];
        if (SHWTAB != l.SX) EXRICHEDIT(l.SX);
        HWND pane = RICHEDITCUR;
        if (!pane) return;
        SEL_LINE(l.NU - 1, CLRPERBRK, STYLE_BOLDUNDERLINE, pane, -1);
        SendMessageA(pane, EM_HIDESELECTION, FALSE, 0);
        CHARRANGE range{};
        SendMessageA(pane, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        // The line's text as RECUP holds it: at most 300 characters, in the system code page.
        // NOTE(2026-12-22): the pane is a Unicode window; EM_GETTEXTRANGE gives UTF-16 whichever
        // way it is sent.
        const int32_t length = std::clamp<int32_t>(range.cpMax - range.cpMin, 0, 300);
        std::wstring units(static_cast<size_t>(length) + 1, L'\0');
        TEXTRANGEW get{{range.cpMin, range.cpMin + length}, units.data()};
        const auto n =
            static_cast<int>(SendMessageW(pane, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&get)));
        if (n <= 0) return;
        const int size = WideCharToMultiByte(CP_ACP, 0, units.data(), n, nullptr, 0, nullptr, nullptr);
        text.assign(static_cast<size_t>(std::max(size, 0)), '\0');
        WideCharToMultiByte(CP_ACP, 0, units.data(), n, text.data(), size, nullptr, nullptr);
    });
    return text;
}

void SourceViewSink::exception_line_done() {
    SOURCEVIEW_CALL([] {
        if (HWND pane = RICHEDITCUR) SendMessageA(pane, EM_HIDESELECTION, TRUE, 0);
    });
}

void SOURCEVIEW_INSTALL() {
    SOURCEVIEW_INIT();
    static SourceViewSink sink;
    VIEW_SET_SINK(&sink);
}

}  // namespace sextant
