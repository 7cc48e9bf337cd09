// Message boxes for UI_MESSAGE, always shown by the window thread. Any thread calls; the window
// thread shows.
#include "ui/message_box_win32.h"

#include <windows.h>

#include "engine/wide_text_win32.h"
#include "ui/gui_view_win32.h"
#include "ui/main_window_win32.h"

namespace sextant {

namespace {

// The window the box is modal to: the active window of the window thread (a dialog of Sextant's
// over the main window), else the main window even while another program is in front.
HWND Owner() {
    HWND active = GetActiveWindow();
    return active ? active : WINDMAIN;
}

}  // namespace

int MessageBoxSink::show(const std::string& caption, const std::string& text, unsigned flags) {
    bool shown = false;
    int answer = 0;
    ON_WINDOW_THREAD([&] {
        shown = true;
        answer = MessageBoxW(Owner(), TEXT_WIDE(text).c_str(), TEXT_WIDE(caption).c_str(), flags);
    });
    if (!shown) answer = MessageBoxW(nullptr, TEXT_WIDE(text).c_str(), TEXT_WIDE(caption).c_str(), flags);
    return answer;
}

}  // namespace sextant
