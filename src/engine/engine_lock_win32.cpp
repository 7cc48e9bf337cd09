// The window thread's hooks of the engine's lock. Installed on the window thread; the hooks run
// on whatever thread asks for the lock and answer "no" anywhere but on the window thread.
#include "engine/engine_lock_win32.h"

#include <windows.h>

#include <atomic>

#include "engine/engine_lock.h"

namespace sextant {

namespace {

std::atomic<DWORD> window_thread{0};

bool OnWindowThread() { return window_thread.load() == GetCurrentThreadId(); }

// The only thread that sends to the window thread while holding the lock is the debug thread:
// serving one of its messages, the window thread runs for it.
bool Borrows() { return OnWindowThread() && InSendMessage(); }

// One short wait, answering the messages sent meanwhile (and only those: no input is handled
// and no command runs while a command waits).
void Serve() {
    DWORD woken = MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
    if (woken != WAIT_OBJECT_0) return;
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

}  // namespace

void ENGINE_LOCK_WINDOW_THREAD() {
    window_thread = GetCurrentThreadId();
    ENGINE_LOCK().set_borrow(Borrows, OnWindowThread, Serve);
}

}  // namespace sextant
