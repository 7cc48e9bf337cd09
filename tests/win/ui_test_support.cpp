// The main window of the window tests, built once per test process (see ui_test_support.h).
#include "win/ui_test_support.h"

#include <commctrl.h>

#include "ui/main_window_win32.h"

namespace sextant::test {

namespace {

// Where RecordCreation appends. It is null except while MainWindowCreations builds the window, so
// creations outside that span are passed on unrecorded.
std::vector<Created>* recording = nullptr;
std::vector<std::pair<int, std::string>> titles;
::WNDPROC tooltip_proc = nullptr;

// Stands in for the tooltip's own procedure: a title is copied into titles as it is set, then
// every message goes on to the saved procedure, so the control behaves as usual.
LRESULT CALLBACK WatchTooltip(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == TTM_SETTITLEA && lparam)
        titles.emplace_back(static_cast<int>(wparam), reinterpret_cast<const char*>(lparam));
    return CallWindowProcA(tooltip_proc, window, message, wparam, lparam);
}

LRESULT CALLBACK RecordCreation(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND && recording) {
        const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lparam)->lpcs;
        Created c;
        c.hwnd = reinterpret_cast<HWND>(wparam);
        c.parent = cs->hwndParent;
        c.cls = ClassOf(c.hwnd);
        // A name whose high word is zero is an ordinal rather than a pointer, and reading it as a
        // string would fault.
        if (cs->lpszName && HIWORD(reinterpret_cast<UINT_PTR>(cs->lpszName))) c.text = cs->lpszName;
        c.id = static_cast<int>(reinterpret_cast<INT_PTR>(cs->hMenu));
        c.box = {cs->x, cs->y, cs->cx, cs->cy};
        c.style = static_cast<DWORD>(cs->style);
        c.exstyle = cs->dwExStyle;
        recording->push_back(c);
        // Subclasses the first tooltip only, as tooltip_proc has room for one saved procedure.
        if (SameClass(c.cls, TOOLTIPS_CLASSA) && !tooltip_proc)
            tooltip_proc = reinterpret_cast<::WNDPROC>(
                SetWindowLongPtrA(c.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchTooltip)));
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

// Builds the window first, because titles fills only through the subclass that the build installs.
const std::vector<std::pair<int, std::string>>& MainWindowTooltipTitles() {
    MainWindowCreations();
    return titles;
}

RecordingSink& MainWindowBoxes() {
    static RecordingSink sink;
    return sink;
}

const std::vector<Created>& MainWindowCreations() {
    static std::vector<Created> created;
    static bool built = false;
    if (!built) {
        // Set before the build, so a nested call returns the list so far instead of building
        // again.
        built = true;
        UI_SET_MESSAGE_SINK(&MainWindowBoxes());
        recording = &created;
        HHOOK hook = SetWindowsHookExA(WH_CBT, RecordCreation, nullptr, GetCurrentThreadId());
        if (WINMAIN_INIT(GetModuleHandleA(nullptr))) UI_WIN();
        UnhookWindowsHookEx(hook);
        recording = nullptr;
        PumpMessages();
    }
    return created;
}

}  // namespace sextant::test
