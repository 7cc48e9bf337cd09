// Killing a debuggee thread and the test that a thread is held at a line. Window thread, the debuggee
// stopped.
#include "engine/threads_win32.h"

#include "core/messages.h"
#include "engine/debuggee_win32.h"
#include "engine/threads.h"

namespace sextant {

namespace {
HANDLE Handle(int32_t k) { return reinterpret_cast<HANDLE>(THREAD[k].HD); }
}  // namespace

void THREAD_KILL(int32_t k) {
    if (!THREAD_VALID(k)) return;
    if (k == 0) {
        UI_MESSAGE("Killing thread", "This is the first thread --> process\nUse kill process button");
        return;
    }
    if (!UI_QUESTION("Killing thread : " + std::to_string(THREAD[k].ID),
                     "Are you sure ?\nIt could cause Memory leak, etc.", SX_MB_ICONWARNING))
        return;
    const WinResult ended = DEBUGGEE_TERMINATE_THREAD(Handle(k));
    if (!ended) UI_MESSAGE("Thread killing", "Something goes wrong, error: " + std::to_string(ended.error));
}

bool THREAD_HELD(int32_t k) {
    if (!THREAD_VALID(k) || THREAD[k].SV < 1) return false;
    // The count before a suspend of our own tells whether the debugger holds the thread.
    const SuspendCount probe = DEBUGGEE_SUSPEND(Handle(k));
    if (!probe.result) return false;
    DEBUGGEE_RESUME(Handle(k));
    return probe.previous > 0;
}

}  // namespace sextant
