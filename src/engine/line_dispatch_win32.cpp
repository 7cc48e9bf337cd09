// GEST_BRK, the handling of a trap on a line, and THREAD_RSM. A line that does not stop costs
// one context read and write and the two byte writes of the re-arm and the restore; everything
// else is done only when the debuggee stops. Debug thread (GEST_BRK), both threads (THREAD_RSM).
#include "engine/line_dispatch_win32.h"

#include <algorithm>

#include "core/messages.h"
#include "core/view.h"
#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/brkv.h"
#include "engine/debuggee_win32.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch.h"
#include "engine/memory_cache.h"
#include "engine/proc_tracking.h"
#include "engine/proc_tracking_walk.h"
#include "engine/run_arming.h"
#include "engine/threads.h"
#include "engine/vars_link.h"

namespace sextant {

namespace {

// The thread held by the debug event being handled. Thread-local: only the debug thread ever
// holds one, so a resume from the window thread always really resumes.
struct TrapHold {
    HANDLE thread = nullptr;
    bool suspended = false;  // by this event, at a stop
    bool released = false;   // resumed or left running
};
thread_local TrapHold trap;

HANDLE AsHandle(OSHANDLE h) { return reinterpret_cast<HANDLE>(h); }

constexpr DWORD TRAP_FLAG = 0x100;

void ClearStepping() {
    PROCAD = 0;
    PROCIN = 0;
    PROCTOP = 0;
    PROCBOT = 0;
}

// The debuggee stops on line i: every line armed again, the chains of running procedures made
// right where the run may have missed calls or returns, the thread left suspended and the line
// shown.
void Stop(int32_t i) {
    RUN_ARM_EVERY();
    if (uint32_t id = RUN_UNSEEN_TAKE()) PROC_REPAIR(id);
    TRAP_SUSPEND();
    VIEW().dsp_change(i);
}

// The run turns into a single step: the next line reached stops, wherever it is.
void NextLineStops() {
    RUNTYPE = RTSTEP;
    RUN_ARM_EVERY();
}

// After a stop: a thread other than the one the user chose reached a line.
void ThreadQuestion() {
    int32_t sel = THREADSEL, cur = THREADCUR;
    if (sel == cur) return;
    if (THREAD_VALID(sel) && THREAD_VALID(cur) &&
        !UI_QUESTION("New Thread",
                     "Previous thread " + std::to_string(THREAD[sel].ID) + " changed by " +
                         std::to_string(THREAD[cur].ID) + "\n" + "\r" + " Keep new one ?",
                     SX_MB_ICONQUESTION | SX_MB_SYSTEMMODAL)) {
        THREAD_CHANGE(sel);
        return;
    }
    THREADSEL = cur;
}

// Automatic stepping over several threads: the next one after the current, wrapping to 0, that
// takes part.
int32_t NextAutoThread() {
    int32_t cur = THREADCUR;
    for (int32_t n = 1; n <= THREADNB + 1; ++n) {
        int32_t k = (cur + n) % (THREADNB + 1);
        if (THREAD[k].EXC) return k;
    }
    return cur;
}

// Running with a stepping goal (out, over, to the bottom); true when the debuggee stops here.
bool SteppingStops(uint32_t address) {
    if (uint32_t out = PROCAD) {
        if (out < PROC.size() && address == PROC[out].FN) {
            ClearStepping();
            NextLineStops();  // the next line reached, in the caller
        }
        return false;
    }
    if (uint32_t over = PROCIN) {
        if (PROCSK >= over) {
            ClearStepping();
            RUNTYPE = RTSTEP;
            return true;
        }
        return false;
    }
    if (uint32_t bottom = PROCBOT) {
        if (bottom < PROC.size() && address == PROC[bottom].FN) {
            ClearStepping();
            RUNTYPE = RTSTEP;
            return true;
        }
    }
    return false;
}

// What the run mode does with a line reached: stop, go on, or stop at a goal.
void Dispatch(uint32_t address, int32_t i) {
    int8_t runtype = RUNTYPE;
    if (runtype == RTRUN) {
        if (BRK_TEST(address)) {
            FASTTIMER = NOW_SECONDS() - FASTTIMER;
            RUNTYPE = RTSTEP;
            ClearStepping();
            Stop(i);
        } else if (BRKV_TEST()) {
            RUNTYPE = RTSTEP;
            ClearStepping();
            Stop(i);
        } else if (SteppingStops(address)) {
            Stop(i);
        } else {
            THREAD_RSM();
        }
        return;
    }
    if (runtype == RTFRUN) {
        FASTTIMER = NOW_SECONDS() - FASTTIMER;
        LINES_ARM_ALL();
        // A counter to count down or a temporary breakpoint to consume.
        BRK_TEST(address);
        PROC_NEWFAST();
        VARS_LINK().var_sh();
        RUNTYPE = RTSTEP;
        Stop(i);
        return;
    }
    if (FLAGATTACH) {
        PROC_NEWFAST();
        FLAGATTACH = 0;
    }
    Stop(i);
    if (RUNTYPE == RTAUTO) {
        Sleep(static_cast<DWORD>(std::max(0, AUTOSTEP.load())));
        if (THREADAUT > 1) THREAD_CHANGE(NextAutoThread());
        THREAD_RSM();
    }
    ThreadQuestion();
}

// The entry of a procedure sets the frame base it is about to build; a procedure entered
// without the standard prologue has returned once the stack pointer is above the one at entry.
void FrameAtTrap(TTHREAD& t, int32_t i, bool entry, uint32_t esp) {
    if (entry) {
        if (RLINE[i].SV == 0x55)
            PROCSK = esp - 4;
        else if (PROCRNB != 0) {
            PROCSK = esp;
            t.NK = esp;
        } else {
            PROCSK = esp - 20;
        }
    } else if (t.NK != 0 && esp > t.NK) {
        t.PE = -1;
        t.NK = 0;
    }
}

// The end line of a procedure whose caller is an instance of the same procedure: the return
// goes back into that instance, which may reach this very line next, before any other line
// re-arms it. Its byte is then put back after the thread's next instruction (trap flag).
bool ReturnsIntoItself(const TTHREAD& t, uint32_t address) {
    uint32_t p = PROCSV;
    if (p < 1 || p >= PROC.size() || address != PROC[p].FN) return false;
    int32_t newest = PROC_FIND(t.ID, 2);
    for (int32_t k = newest - 1; k >= 1; --k)
        if (PROCR[k].IDX != 0 && PROCR[k].THID == t.ID) return PROCR[k].IDX == p;
    return false;
}

// A line of PROCSV reached while the thread's newest instance is another procedure: the
// instances above PROCSV's have returned without passing an end line (a procedure whose last
// line record repeats the line before, such as a library's module-level code run at its load).
bool ReturnedUnseen(const TTHREAD& t) {
    uint32_t p = PROCSV;
    int32_t newest = 0;
    for (int32_t k = PROCRNB; k >= 1; --k) {
        if (PROCR[k].IDX == 0 || PROCR[k].THID != t.ID) continue;
        if (newest == 0) {
            if (PROCR[k].IDX == p) return false;
            newest = k;
        } else if (PROCR[k].IDX == p) {
            return true;
        }
    }
    return false;
}

// A line of a procedure of which the thread runs no instance: its entry line was passed unseen,
// while another thread ran that line's own instruction with the line's byte restored (two threads
// starting in one procedure at once).
bool EnteredUnseen(const TTHREAD& t) {
    uint32_t p = PROCSV;
    for (int32_t k = PROCRNB; k >= 1; --k)
        if (PROCR[k].IDX == p && PROCR[k].THID == t.ID) return false;
    return true;
}

// During a run that armed only some lines, nothing may trap between two calls of a procedure
// (a loop calling it and nothing else armed): its entry line could not get its byte back behind
// the thread. So the entry's first instruction, the prologue's push of the frame register, is
// done here instead (the stack pointer moved down, the frame register written there, the thread
// on the next instruction) and the byte stays. False, with nothing changed, for any other first
// instruction or when the stack cannot be written.
bool PushFrameRegister(int32_t i, CONTEXT& c) {
    if (!RUN_ARM_SELECTIVE() || RLINE[i].SV != 0x55) return false;
    DebuggeeMemory* memory = DBGMEM();
    uint32_t ebp = c.Ebp, esp = c.Esp - 4;
    if (!memory || !memory->write(esp, &ebp, 4)) return false;
    c.Esp = esp;
    c.Eip += 1;
    return true;
}

// A released debuggee does not stop: a line armed meanwhile (a library loaded with debug
// information) gets its byte back and the thread goes on from the start of the line.
void ReleasedTrap(int32_t i, HANDLE thread, uint32_t address) {
    LINE_RESTORE(i);
    CONTEXT c{};
    c.ContextFlags = SX_CONTEXT_CONTROL;
    if (GetThreadContext(thread, &c)) {
        c.Eip = address;
        SetThreadContext(thread, &c);
    }
    TRAP_RELEASE();
}

}  // namespace

void TRAP_BEGIN(HANDLE thread) { trap = TrapHold{thread, false, false}; }

void TRAP_SUSPEND() {
    if (!trap.thread || trap.suspended || trap.released) return;
    if (DEBUGGEE_SUSPEND(trap.thread).result) trap.suspended = true;
}

void TRAP_RELEASE() {
    if (!trap.thread) return;
    if (trap.suspended) DEBUGGEE_RESUME(trap.thread);
    trap.suspended = false;
    trap.released = true;
}

void TRAP_END() {
    if (trap.thread && !trap.suspended && !trap.released) DEBUGGEE_SUSPEND(trap.thread);
    trap = TrapHold{};
}

namespace {

// Whether the line a thread resumes from is armed again behind it: while every line carries the
// breakpoint byte, the other threads must find this one armed too. A debuggee of one thread has
// no other thread to pass the line: its next trap arms the line again, and the single step that
// would cost a second debug event on every line of a run is left out. A run that armed only some
// lines may meet no other trap before the thread comes back to a breakpoint's line (a loop
// without calls): that line is armed again after one instruction.
bool RearmsBehind(int32_t sv) {
    int8_t runtype = RUNTYPE;
    if (runtype == RTFRUN || runtype == RTFREE || !LINE_ARMABLE(sv) || !LINE_REARMS(sv)) return false;
    return THREADNB >= 1 || LINE_REARMS_AT_ONCE(sv);
}

// The resumed thread runs its line's first instruction with the trap flag: the single step that
// follows puts the breakpoint byte back (EVENT_EXCEPTION), so another thread can pass the line
// unseen only during that one instruction.
void StepOverOwnByte(TTHREAD& t, HANDLE thread) {
    if (t.RA == 1) return;  // set already, with the registers of its trap
    CONTEXT c{};
    c.ContextFlags = SX_CONTEXT_CONTROL;
    if (!GetThreadContext(thread, &c)) return;
    c.EFlags |= TRAP_FLAG;
    if (SetThreadContext(thread, &c)) t.RA = 1;
}

// Whether the debugger holds the thread suspended (it trapped and was not resumed since).
bool Held(HANDLE thread) {
    const SuspendCount probe = DEBUGGEE_SUSPEND(thread);
    if (!probe.result) return false;
    DEBUGGEE_RESUME(thread);
    return probe.previous > 0;
}

}  // namespace

void THREAD_RSM() {
    int32_t cur = THREADCUR;
    HANDLE h = AsHandle(THREADHS);
    // Outside the thread's own debug event, a thread that already runs (made current while it had
    // not stopped) has nothing to resume: its line's byte and its registers are not to be touched
    // while it runs, or its context would be written back stale.
    if (!(trap.thread && h == trap.thread) && PRUN != 0 && !Held(h)) {
        MEMCACHE_DROP();
        return;
    }
    if (THREAD_VALID(cur)) {
        TTHREAD& t = THREAD[cur];
        int32_t sv = t.SV;
        if (sv >= 1 && sv <= LINENB) {
            LINE_RESTORE(sv);
            if (PRUN != 0 && RearmsBehind(sv) && AsHandle(t.HD) == h) StepOverOwnByte(t, h);
        }
    }
    MEMCACHE_DROP();
    if (trap.thread && h == trap.thread) {
        TRAP_RELEASE();
        return;
    }
    // A process that ended by itself (another thread called its exit) while this thread was
    // stopped: its thread is gone, and resuming it would crash Wine's server (see KILL_PROCESS).
    if (PRUN == 0) return;
    DEBUGGEE_RESUME(h);
}

namespace {

// One trap at `address`. An exception stops on the thread's current line as a trap there would,
// except that the thread is inside the line, not at its start: no frame is entered or left.
void LineTrap(uint32_t address, bool exception) {
    int32_t cur = THREADCUR;
    if (!THREAD_VALID(cur)) return;
    TTHREAD& t = THREAD[cur];
    HANDLE context_thread = AsHandle(THREADCONTEXT);
    // Not a line (the system's breakpoint, an int 3 of the program's own): the thread goes
    // on after it, its current line's byte as it is.
    int32_t i = address < PROCFN ? LINE_FIND(address, t.SV + 1) : 0;
    if (i == 0) {
        MEMCACHE_DROP();
        TRAP_RELEASE();
        return;
    }
    if (RUNTYPE == RTFREE) {
        ReleasedTrap(i, context_thread, address);
        return;
    }
    // The line the thread leaves is armed again behind it.
    PROCCURAD = address;
    if (t.SV >= 1 && t.SV <= LINENB && LINE_REARMS(t.SV) && t.AR != t.SV) LINE_ARM(t.SV);
    t.AR = 0;
    // Another thread than the one handled last reached a line: a stop, its line armed again too.
    int32_t prv = THREADPRV;
    if (cur != prv) {
        // Not while that thread is about to run its line's first instruction with the trap flag
        // (resumed, not yet stepped): armed now, the line would trap it a second time, as a
        // second entry when it is an entry line. Its single step arms the line.
        if (THREAD_VALID(prv) && THREAD[prv].SV != i && THREAD[prv].SV >= 1 && THREAD[prv].SV <= LINENB &&
            THREAD[prv].RA != 1 && LINE_REARMS(THREAD[prv].SV))
            LINE_ARM(THREAD[prv].SV);
        STOPCODE = STOP_NEWTHREAD;
        // A fast run keeps its mode: its stop re-arms every line and rebuilds the instances.
        // Otherwise this is a stop, which ends a step over, out, to the top or the bottom: left
        // set, its goal would stop the next run somewhere else.
        if (RUNTYPE != RTFRUN) {
            NextLineStops();
            ClearStepping();
        }
        THREADPRV = cur;
        THREAD_TEXT(prv);
        THREAD_TEXT(cur);
    }
    // The line becomes the thread's current one.
    if (!exception || t.SV != i) t.OD = t.SV;
    t.SV = i;
    uint32_t procsv = RLINE[i].PX;
    PROCSV = procsv;
    bool valid_proc = procsv >= 1 && procsv < PROC.size();
    bool entry = !exception && valid_proc && address == PROC[procsv].DB;
    // The frame base, from one context read (and one write below) per trap.
    CONTEXT c{};
    c.ContextFlags = SX_CONTEXT_CONTROL;
    bool have_context = GetThreadContext(context_thread, &c) != FALSE;
    if (have_context && !exception) FrameAtTrap(t, i, entry, c.Esp);
    // A run that does not arm the end lines sees a return by the stack pointer: the instances
    // whose frames lie below it have returned, and a return awaited is done.
    if (have_context && !exception && RUN_RETURNS_BY_STACK() && PROC_POP_RETURNED(cur, c.Esp)) {
        t.PE = 0;
        if (!entry) PROCSK = c.Ebp;
    }
    // A return pending stays pending until the thread really reaches its next line.
    if (!t.PE && !exception && !entry && ReturnedUnseen(t)) t.PE = -1;
    if (t.PE && !exception) {
        if (!entry && have_context) PROCSK = c.Ebp;
        PROC_END();
        t.PE = 0;
    }
    // The instance of an entry passed unseen, its frame already built (a fast run and an attach
    // rebuild the instances from the stack instead).
    if (!exception && !entry && valid_proc && have_context && RUNTYPE != RTFRUN && !FLAGATTACH &&
        EnteredUnseen(t)) {
        PROCSK = c.Ebp;
        PROC_NEW();
    }
    // The thread goes back to the start of the line.
    bool pushed = false;
    if (have_context) {
        c.Eip = address;
        if (entry) pushed = PushFrameRegister(i, c);
        // A breakpoint's line during a run that armed only some lines gets its byte back after
        // the thread's first instruction there (RearmsBehind): the trap flag goes with this write
        // of the registers. Should the thread stop here instead, the single step comes at its
        // resume and finds the line armed.
        bool rearm = !entry && RUN_ARM_SELECTIVE() && LINE_REARMS_AT_ONCE(i);
        if (!exception && (rearm || ReturnsIntoItself(t, address))) {
            c.EFlags |= TRAP_FLAG;
            t.RA = 1;
        }
        SetThreadContext(context_thread, &c);
    }
    // An entry line is never shown: the instance is created and the thread goes on.
    if (entry) {
        if (PROCTOP) {
            NextLineStops();
            ClearStepping();
        }
        PROC_NEW();
        // The entry's first instruction done here, its byte stays: the next call traps again.
        if (pushed && RUN_ARM_SELECTIVE()) {
            t.AR = i;
            MEMCACHE_DROP();
            TRAP_RELEASE();
        } else {
            THREAD_RSM();
        }
        return;
    }
    // The end line of the procedure: its instance goes at the next line reached.
    if (valid_proc && address == PROC[procsv].FN) t.PE = -1;
    Dispatch(address, i);
}

}  // namespace

void GEST_BRK(uint32_t address) { LineTrap(address, false); }

void GEST_BRK_EXCEPTION(uint32_t address) { LineTrap(address, true); }

}  // namespace sextant
