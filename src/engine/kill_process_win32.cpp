// KILL_PROCESS: the debuggee terminated after the user's confirmation, and the wait until the
// debug thread has handled its end. Window thread.
#include "engine/kill_process_win32.h"

#include <windows.h>

#include "core/messages.h"
#include "engine/debuggee_win32.h"
#include "engine/engine_lock.h"
#include "engine/engine_state.h"
#include "engine/start_debuggee_win32.h"

namespace sextant {

const char* const KILL_REASON_LAUNCH = "Trying to launch but debuggee still running";
const char* const KILL_REASON_ATTACH = "Trying to attach but debuggee still running";
const char* const KILL_REASON_COMMAND = "Terminate immediatly no saved data, other option Release";
const char* const KILL_REASON_QUICKEDIT = "If YES debuggee is killed then Quick edit is started";

namespace {

// Sleeps one poll step. Only the synchronous window calls of the debug thread are served
// meanwhile (no input, no timer): without them a debug thread that updates a window before it
// reaches PRUN = 0 would wait for this thread forever.
void PollStep() {
    DWORD begin = GetTickCount();
    for (;;) {
        DWORD elapsed = GetTickCount() - begin;
        if (elapsed >= KILL_POLL_MS) return;
        DWORD woken = MsgWaitForMultipleObjects(0, nullptr, FALSE, KILL_POLL_MS - elapsed, QS_SENDMESSAGE);
        if (woken != WAIT_OBJECT_0) return;
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

// Tests PRUN every poll step until it is 0 or `limit_ms` passed (INFINITE: no limit).
bool WaitDebuggeeGone(DWORD limit_ms) {
    // The debug thread needs the engine's lock to handle the end of the process.
    EngineLetGo let_go;
    DWORD begin = GetTickCount();
    while (PRUN != 0) {
        if (limit_ms != INFINITE && GetTickCount() - begin >= limit_ms) return false;
        PollStep();
    }
    return true;
}

}  // namespace

int KILL_PROCESS(const std::string& reason) {
    std::string text = reason + "\n" + "\n" +
                       "USE CARREFULLY SYSTEM CAN BECOME UNSTABLE, LOSS OF DATA, MEMORY LEAK" + "\n" +
                       "Try to close your program first";
    if (!UI_QUESTION("Kill current running Program ?", text, SX_MB_ICONWARNING)) return 0;
    // The thread-exit events of the dying process must not touch the thread tree.
    FLAGKILL = -1;
    // The stopped thread is not resumed: the termination ends it, suspended or not. Resuming a
    // thread of a process that has ended is worse than useless under Wine 8: once the debug
    // thread has handled the end and closed its debug object, the server walks that object's
    // freed event queue and crashes, and every Wine program of the session with it.
    WinResult terminated = DEBUGGEE_TERMINATE();
    // A refused termination (the process may still end by itself) is waited for a while, then
    // reported, instead of keeping Sextant waiting for ever.
    if (!WaitDebuggeeGone(terminated ? INFINITE : KILL_REFUSED_WAIT_MS)) {
        FLAGKILL = 0;
        UI_MESSAGE("Kill current running Program ?",
                   "Debuggee not terminated\nerror : " + std::to_string(terminated.error),
                   SX_MB_ICONERROR | SX_MB_SYSTEMMODAL);
        return 0;
    }
    // PRUN is 0 once the end of the process is handled; the debug thread then still refreshes
    // the windows and returns: the next debuggee starts after it.
    DEBUG_THREAD_END(INFINITE);
    return -1;
}

}  // namespace sextant
