// Exception events: line traps to the line dispatch; every other exception stops on the
// thread's current line and is reported, the user deciding whether the debuggee goes on.
// Debug thread.
#include <vector>

#include "core/messages.h"
#include "core/view.h"
#include "debuginfo/tables.h"
#include "engine/debuggee_win32.h"
#include "engine/engine_state.h"
#include "engine/event_loop.h"
#include "engine/event_loop_win32.h"
#include "engine/line_dispatch.h"
#include "engine/line_dispatch_win32.h"
#include "engine/run_arming.h"
#include "engine/thread_line_win32.h"
#include "engine/threads.h"

namespace sextant {

namespace {

HANDLE ThreadHandle(int32_t k) { return reinterpret_cast<HANDLE>(THREAD[k].HD); }

void MakeCurrent(int32_t k) {
    THREADCUR = k;
    THREADCONTEXT = THREAD[k].HD;
    THREADHS = THREAD[k].HD;
}

// The line that holds `address` becomes the thread's current line; one in no line changes nothing.
void LineOfAddress(TTHREAD& t, uint32_t address) {
    if (int32_t i = LINE_CONTAINING(address)) {
        t.OD = t.SV;
        t.SV = i;
    }
}

uint32_t Report(const DebugEvent& event, const ExceptionEvent& e, int32_t k) {
    TTHREAD& t = THREAD[k];
    EXCEPTION_FACTS facts;
    facts.code = e.code;
    facts.nparams = e.nparams;
    facts.access = e.info[0];
    facts.accessed = e.info[1];
    facts.tid = event.tid;
    facts.address = e.address;
    facts.verbose = FLAGVERBOSE != 0;
    std::string libel = EXCEPTION_HEAD(facts);
    int8_t runtype = RUNTYPE;
    if (runtype == RTFRUN || runtype == RTFREE) {
        RUNTYPE = RTFRUN;
        LineOfAddress(t, e.address);
    } else {
        // A run that armed only some lines did not follow the thread line by line.
        if (RUN_ARM_SELECTIVE()) {
            ThreadControl c;
            int32_t i = DEBUGGEE_CONTROL(ThreadHandle(k), c).ok ? THREAD_LINE_AT(e.address, c.Esp) : 0;
            if (i != 0 && i != t.SV) {
                t.OD = t.SV;
                t.SV = i;
            }
        }
        RUNTYPE = RTSTEP;
    }
    // The stop ends any step under way (its goal would stop the next run elsewhere).
    PROCAD = 0;
    PROCIN = 0;
    PROCTOP = 0;
    PROCBOT = 0;
    STOPCODE = e.code == SX_EXCEPTION_ACCESS_VIOLATION ? STOP_ACCESS : STOP_EXCEPTION;
    int32_t sv = t.SV;
    TRAP_BEGIN(ThreadHandle(k));
    GEST_BRK_EXCEPTION(RLINE[sv].AD);
    std::string recup = VIEW().exception_line(sv);
    libel += EXCEPTION_TAIL(sv, e.address, recup);
    bool go_on = UI_QUESTION("EXCEPTION", libel, SX_MB_ICONERROR | SX_MB_SYSTEMMODAL);
    uint32_t status;
    if (go_on) {
        // The thread waits at the start of the line for the user's changes and next command.
        TRAP_SUSPEND();
        status = SX_DBG_CONTINUE;
    } else {
        TRAP_RELEASE();
        status = SX_DBG_EXCEPTION_NOT_HANDLED;
    }
    TRAP_END();
    VIEW().exception_line_done();
    return status;
}

}  // namespace

uint32_t EVENT_EXCEPTION(const DebugEvent& event, const ExceptionEvent& e) {
    int32_t k = THREAD_INDEX(event.tid);
    if (k < 0) return UNTRACKED_TRAP(event.tid, e);
    TTHREAD& t = THREAD[k];
    // The single step that lets a line be re-armed once the thread has left its first byte.
    if (e.code == SX_EXCEPTION_SINGLE_STEP && t.RA == 1) {
        t.RA = 0;
        int8_t runtype = RUNTYPE;
        if (runtype != RTFRUN && runtype != RTFREE && t.SV >= 1 && LINE_ARMABLE(t.SV) && LINE_REARMS(t.SV)) {
            LINE_ARM(t.SV);
            t.AR = t.SV;  // the thread's next trap need not arm it again
        }
        return SX_DBG_CONTINUE;
    }
    if (!e.first_chance) {
        if (FLAGSECOND == 0) {
            FLAGSECOND = 1;
            FIRSTCHANCE = 1;
            MakeCurrent(k);
            LineOfAddress(t, e.address);
        } else {
            FIRSTCHANCE = 0;
        }
    } else {
        FIRSTCHANCE = 1;
        FLAGSECOND = 0;
    }
    if (FIRSTCHANCE == 0) return SX_DBG_EXCEPTION_NOT_HANDLED;
    MakeCurrent(k);
    if (e.code == SX_EXCEPTION_BREAKPOINT) {
        TRAP_BEGIN(ThreadHandle(k));
        GEST_BRK(e.address);
        TRAP_END();
        return SX_DBG_CONTINUE;
    }
    // A thread that has not reached a line of the program yet (start-up code, system code): the
    // program's own handlers or the system deal with it; continuing would raise it again at once.
    if (t.SV < 1 || t.SV > LINENB) return SX_DBG_EXCEPTION_NOT_HANDLED;
    return Report(event, e, k);
}

}  // namespace sextant
