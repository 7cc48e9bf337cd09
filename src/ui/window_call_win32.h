// The one way another thread hands work to the thread of a window: a synchronous private message
// whose lParam points to the work, run by the receiving window procedure. The main window and the
// source view's hidden window both receive it. Any thread sends; the work runs on the window's thread.
#pragma once

#include <windows.h>

#include <functional>

namespace sextant {

// The private message: lParam points to a std::function<void()> to run on the receiver's thread.
constexpr UINT MSG_WINDOWCALL = WM_APP + 2;

// Runs `work` on the thread of `window` and returns when it is done: at once when called on that
// thread or when there is no window. A window already destroyed refuses the message: the work is
// then not done.
void WINDOW_CALL(HWND window, const std::function<void()>& work);
// The receiving side of MSG_WINDOWCALL: runs the work; 1 when it ran to its end, 0 when it threw
// (nothing may leave a window procedure).
LRESULT WINDOW_CALL_RUN(LPARAM lparam);

}  // namespace sextant
