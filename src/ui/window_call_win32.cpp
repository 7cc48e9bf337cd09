// The hand-over of work to a window's thread. Any thread sends; the receiving window procedure runs
// the work on its own thread.
#include "ui/window_call_win32.h"

namespace sextant {

void WINDOW_CALL(HWND window, const std::function<void()>& work) {
    if (!window || GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        work();
        return;
    }
    SendMessageA(window, MSG_WINDOWCALL, 0, reinterpret_cast<LPARAM>(&work));
}

LRESULT WINDOW_CALL_RUN(LPARAM lparam) {
    try {
        (*reinterpret_cast<const std::function<void()>*>(lparam))();
        return 1;
    } catch (...) {
        return 0;
    }
}

}  // namespace sextant
