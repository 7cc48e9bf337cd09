// Scripted answers to modal dialogs of the test's own thread: each step runs on the dialog that is
// active at one timer tick, inside the dialog's modal loop (also a dialog opened by a step).
// Test thread (the window thread).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/main_window_win32.h"

namespace sextant::test {

class ModalScript {
public:
    // One step; with a title it waits for a dialog of that title to be shown (a dialog a step
    // opened may take a while to come up), else it acts on the active dialog.
    struct Step {
        template <typename F, typename = std::enable_if_t<std::is_invocable_v<F, HWND>>>
        Step(F r) : run(std::move(r)) {}
        template <typename F>
        Step(std::string t, F r) : title(std::move(t)), run(std::move(r)) {}
        std::string title;
        std::function<void(HWND dialog)> run;
    };
    // Runs `open` (which shows a modal dialog and returns when it ends) with `steps` answered in
    // turn; true when every step ran.
    static bool Run(const std::function<void()>& open, std::vector<Step> steps) {
        Current() = {std::move(steps), 0};
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, Tick);
        open();
        KillTimer(nullptr, timer);
        const bool all = Current().at == Current().steps.size();
        Current() = {};
        return all;
    }

private:
    struct State {
        std::vector<Step> steps;
        size_t at = 0;
    };
    struct Search {
        const std::string* title;
        HWND found;
    };
    static BOOL CALLBACK Match(HWND window, LPARAM param) {
        auto* search = reinterpret_cast<Search*>(param);
        if (!IsWindowVisible(window) || Title(window) != *search->title) return TRUE;
        search->found = window;
        return FALSE;
    }
    static HWND Find(const std::string& title) {
        Search search{&title, nullptr};
        EnumThreadWindows(GetCurrentThreadId(), Match, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    static std::string Title(HWND dialog) {
        char text[256] = {};
        GetWindowTextA(dialog, text, sizeof text);
        return text;
    }
    static State& Current() {
        static State state;
        return state;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        State& s = Current();
        if (s.at >= s.steps.size()) return;
        // A titled step looks for its dialog among the thread's windows: a dialog that comes up
        // while the process is not in the foreground need not become the active window.
        const std::string& title = s.steps[s.at].title;
        HWND dialog = title.empty() ? GetActiveWindow() : Find(title);
        if (!dialog || dialog == WINDMAIN) return;
        // A step may open another dialog, whose loop runs the next steps.
        const size_t at = s.at++;
        s.steps[at].run(dialog);
    }
};

inline void Press(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
inline void Type(HWND dialog, int id, const std::string& text) { SetDlgItemTextA(dialog, id, text.c_str()); }
inline bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
inline std::string DialogTitle(HWND dialog) {
    char text[256] = {};
    GetWindowTextA(dialog, text, sizeof text);
    return text;
}

}  // namespace sextant::test
