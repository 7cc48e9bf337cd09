// The run-mode commands: each sets the globals of its run mode and resumes the stopped thread;
// fast run, run to cursor and the move of the execution point. Window thread, the current
// thread suspended at its line.
#include "core/messages.h"
#include "core/view.h"
#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/debuggee_win32.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch.h"
#include "engine/line_dispatch_win32.h"
#include "engine/proc_tracking.h"
#include "engine/run_arming.h"
#include "engine/threads.h"

namespace sextant {

namespace {

const char* const NOT_EXECUTABLE = "Inaccessible line (not executable)";

// The current thread's current line, 0 when it has none.
int32_t CurrentLine() {
    int32_t cur = THREADCUR;
    if (!THREAD_VALID(cur)) return 0;
    int32_t sv = THREAD[cur].SV;
    return sv >= 1 && sv <= LINENB ? sv : 0;
}

// Whether the current line is the end line of the procedure it belongs to.
bool OnEndLine() {
    int32_t sv = CurrentLine();
    uint32_t p = PROCSV;
    return sv != 0 && p >= 1 && p < PROC.size() && RLINE[sv].AD == PROC[p].FN;
}

// The test of "step out": the current thread has a calling procedure.
bool HasCaller() {
    int32_t cur = THREADCUR;
    if (!THREAD_VALID(cur)) return false;
    uint32_t id = THREAD[cur].ID;
    int32_t first = PROC_FIND(id, 1), last = PROC_FIND(id, 2);
    if (cur != 0) return first != last;
    if (last == 0) return false;
    uint32_t p = PROCR[last].IDX;
    return p >= 1 && p < PROC.size() && PROC[p].NM != "main";
}

void Running() {
    RUNTYPE = RTRUN;
    VIEW().but_enable();
}

// The resume of a run command: only the lines that can end or shape the run keep their byte.
void Resume() {
    RUN_ARM_SELECT();
    THREAD_RSM();
}

}  // namespace

void RUN_STEP() {
    STOPCODE = STOP_STEP;
    THREAD_RSM();
}

void RUN_OVER() {
    PROCIN = PROCSK.load();
    Running();
    Resume();
}

void RUN_OUT() {
    if (HasCaller()) {
        PROCAD = PROCSV.load();
        Running();
    }
    Resume();
}

void RUN_TOP() {
    if (!OnEndLine()) {
        PROCTOP = ~uint32_t(0);
        Running();
    }
    Resume();
}

void RUN_BOTTOM() {
    if (!OnEndLine()) {
        PROCBOT = PROCSV.load();
        Running();
    }
    Resume();
}

namespace {
void AutoRun() {
    RUNTYPE = RTAUTO;
    VIEW().but_enable();
    THREAD_RSM();
}
}  // namespace

void RUN_AUTO() {
    THREADAUT = 0;
    AutoRun();
}

void RUN_AUTO_MULTI() {
    int32_t selected = 0;
    for (int32_t k = 0; k <= THREADNB && k <= THREADMAX; ++k)
        if (THREAD[k].EXC) ++selected;
    THREADAUT = selected;
    if (selected < 2) UI_MESSAGE("Automatic execution", "Not enough selected thread so normal auto");
    AutoRun();
}

void RUN_RUN() {
    Running();
    FASTTIMER = NOW_SECONDS();
    Resume();
}

void RUN_HALT() {
    int8_t runtype = RUNTYPE;
    if (runtype == RTFRUN || runtype == RTFREE) {
        RUNTYPE = RTFRUN;
        LINES_ARM_ALL();
    } else {
        // The lines a run left without their byte are armed before the mode changes: the next
        // line reached, wherever it is, stops.
        RUN_ARM_EVERY();
        RUNTYPE = RTSTEP;
        PROCAD = 0;
        PROCIN = 0;
        PROCTOP = 0;
        PROCBOT = 0;
    }
    STOPCODE = STOP_HALT;
}

void RUN_RELEASE() {
    if (!UI_QUESTION("FREE", "Release debugged prgm")) return;
    LINES_RESTORE_ALL();
    RUNTYPE = RTFREE;
    VIEW().but_enable();
    THREAD_RSM();
}

void RUN_CURSOR(int32_t pane_line, int32_t source) {
    int32_t i = LINE_UNDER_CURSOR(pane_line, source);
    if (i == 0 || PROC_ENTRY_AT(RLINE[i].AD)) {
        UI_MESSAGE("Break point Not possible", NOT_EXECUTABLE);
        return;
    }
    if (LINE_IS_CURRENT(i) && !UI_QUESTION("Run to cursor", "Same line, continue ?")) return;
    BRK_TARGET(RLINE[i].AD);
    Running();
    Resume();
}

void FASTRUN(int32_t pane_line, int32_t source) {
    int32_t i = LINE_UNDER_CURSOR(pane_line, source);
    if (i == 0 || PROC_ENTRY_AT(RLINE[i].AD)) {
        UI_MESSAGE("Fast run Not possible", NOT_EXECUTABLE);
        return;
    }
    if (LINE_IS_CURRENT(i)) {
        UI_MESSAGE("Fast run Not possible", "Same line");
        return;
    }
    LINES_RESTORE_ALL();
    uint32_t target = RLINE[i].AD;
    BRK_TARGET(target);
    if (DebuggeeMemory* memory = DBGMEM()) {
        uint8_t armed = BREAKBYTE;
        for (uint32_t address : BRK_ARMED()) memory->write_code(address, &armed, 1);
    }
    RUNTYPE = RTFRUN;
    VIEW().but_enable();
    FASTTIMER = NOW_SECONDS();
    THREAD_RSM();
}

void EXE_MOD(int32_t pane_line, int32_t source) {
    int32_t i = LINE_UNDER_CURSOR(pane_line, source);
    // A source line recorded twice: the second record is where its own code starts.
    if (i != 0 && i < LINENB && RLINE[i + 1].NU == RLINE[i].NU && RLINE[i + 1].SX == RLINE[i].SX) ++i;
    if (i == 0) {
        UI_MESSAGE("Execution on cursor", NOT_EXECUTABLE);
        return;
    }
    if (LINE_IS_CURRENT(i) && !UI_QUESTION("Execution on cursor", "Same line, continue ?")) return;
    uint32_t p = PROCSV;
    uint32_t address = RLINE[i].AD;
    if (p < 1 || p >= PROC.size() || address > PROC[p].FN || address <= PROC[p].DB) {
        UI_MESSAGE("Execution on cursor", "Only inside current proc !!!");
        return;
    }
    int32_t cur = THREADCUR;
    if (!THREAD_VALID(cur)) return;
    TTHREAD& t = THREAD[cur];
    // Moved back from the end line into the body, the instance has not returned.
    t.PE = address == PROC[p].FN ? -1 : 0;
    t.OD = t.SV;
    t.SV = i;
    DEBUGGEE_SET_EIP(reinterpret_cast<HANDLE>(THREADHS.load()), address);
    VIEW().dsp_change(i);
}

}  // namespace sextant
