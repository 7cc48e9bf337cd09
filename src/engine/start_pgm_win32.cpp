// The two bodies of the debug thread: a program launched under the debugger, or a running process
// attached. Each ends when the event loop returns, at the end of the debuggee's process.
#include <windows.h>

#include "core/messages.h"
#include "core/view.h"
#include "engine/debuggee_win32.h"
#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/start_debuggee_win32.h"
#include "engine/start_recent.h"
#include "engine/start_reset.h"
#include "engine/system_error_win32.h"

namespace sextant {

OwnedHandle DBGHTHREAD;

namespace {

// The loop returns once the process has ended; the main thread's handle goes with it.
void RunLoop() {
    WAIT_DEBUG();
    DBGHTHREAD.reset();
}

}  // namespace

void START_PGM() {
    std::string line = "\"" + EXENAME + "\" " + CMDEXE[0];
    CreatedDebuggee created = DEBUGGEE_CREATE(EXENAME, line);
    if (!created.result) {
        // The program never ran: the title goes back to the one of no debuggee.
        VIEW().window_title(NO_DEBUGGEE_TITLE);
        UI_MESSAGE("PROBLEM",
                   "no debugged pgm -->" + EXENAME + "\n" + SYSTEM_ERROR_LINE(created.result.error, EXENAME),
                   SX_MB_ICONERROR | SX_MB_SYSTEMMODAL);
        return;
    }
    WaitForSingleObject(created.process.get(), 10);
    DBGPROCID = created.pid;
    DBGTHREADID = created.tid;
    DBGHAND = std::move(created.process);
    DBGHTHREAD = std::move(created.thread);
    PRUN = -1;
    RUNTYPE = RTSTEP;
    RunLoop();
}

void DBG_ATTACH() {
    RE_INI();
    const uint32_t pid = DBGPROCID;
    OwnedHandle process(OpenProcess(PROCESS_ALL_ACCESS, FALSE, pid));
    if (!process) {
        WinResult failed = WIN_FAILURE();
        UI_MESSAGE("Attach error open", SYSTEM_ERROR_LINE(failed.error));
        return;
    }
    if (WinResult attached = WIN_CHECK(DebugActiveProcess(pid)); !attached) {
        UI_MESSAGE("Attachment error", SYSTEM_ERROR_LINE(attached.error));
        return;
    }
    DBGHAND = std::move(process);
    PRUN = -1;
    RUNTYPE = RTSTEP;
    FLAGATTACH = -1;
    VIEW().but_enable();
    VIEW().menu_enable();
    EXENAME = DEBUGGEE_EXE_NAME();
    EXE_SAV(EXENAME, "");
    RunLoop();
}

}  // namespace sextant
