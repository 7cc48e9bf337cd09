// The end of a debuggee thread (THREAD_DEL), and the threads beyond the table's capacity, which
// run without being followed. Debug thread.
#include <unordered_map>

#include "core/view.h"
#include "debuginfo/tables.h"
#include "engine/debug_events_win32.h"
#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/line_dispatch.h"
#include "engine/line_dispatch_win32.h"
#include "engine/proc_tracking.h"
#include "engine/threads.h"

namespace sextant {

namespace {

// After the ended thread at index r left the table, an index that named a later thread names it
// again; one that named the ended thread names none (-1).
int32_t Follow(int32_t index, int32_t r) {
    if (index == r) return -1;
    return index > r ? index - 1 : index;
}

void CurrentEnded(int32_t r) {
    int8_t runtype = RUNTYPE;
    if (runtype == RTAUTO && THREADAUT > 1 && THREADNB >= 0) {
        THREADAUT = THREADAUT - 1;
        // The thread after the ended one is now at its index.
        int32_t next = -1;
        for (int32_t n = 0; n <= THREADNB; ++n) {
            int32_t k = (r + n) % (THREADNB + 1);
            if (THREAD[k].EXC) {
                next = k;
                break;
            }
        }
        if (next >= 0) {
            THREAD_CHANGE(next);
            THREAD_RSM();
            return;
        }
    }
    THREADCUR = 0;
    THREADPRV = 0;
    THREADSEL = 0;
    THREADHS = THREAD[0].HD;
    THREAD_TEXT(0);
    // A fast run or a release has no breakpoint bytes on the lines: its mode stays.
    if (runtype != RTFRUN && runtype != RTFREE) RUNTYPE = RTSTEP;
    int32_t line = THREAD[0].SV;
    if (line >= 1 && line <= LINENB) VIEW().dsp_change(line);
}

}  // namespace

void THREAD_DEL(uint32_t id) {
    int32_t r = 0;
    for (int32_t k = 1; k <= THREADNB && k <= THREADMAX; ++k)
        if (THREAD[k].ID == id) {
            r = k;
            break;
        }
    if (r == 0) return;  // the initial thread is never removed
    TTHREAD& t = THREAD[r];
    if (t.TV != 0) VIEW().tree_delete(Tree::THD, t.TV);
    // The chain went with the root item.
    t.TV = 0;
    t.PTV = 0;
    t.CHAIN.clear();
    if (t.SV != -1)
        for (int32_t k = PROCRNB; k >= 1; --k)
            if (PROCR[k].IDX != 0 && PROCR[k].THID == id) PROC_DEL(k, 1);
    bool was_current = THREADCUR == r;
    for (int32_t k = r; k < THREADNB; ++k) THREAD[k] = std::move(THREAD[k + 1]);
    THREAD[THREADNB] = TTHREAD{};
    THREADNB -= 1;
    if (!was_current) THREADCUR = Follow(THREADCUR, r);
    THREADPRV = Follow(THREADPRV, r);
    THREADSEL = Follow(THREADSEL, r);
    if (was_current) CurrentEnded(r);
}

namespace {

struct Untracked {
    HANDLE thread = nullptr;  // the system's, from the creation event
    int32_t pending = 0;      // line whose byte is restored until the thread's next instruction
};
std::unordered_map<uint32_t, Untracked> untracked;

constexpr DWORD TRAP_FLAG = 0x100;

}  // namespace

void UNTRACKED_ADD(uint32_t tid, HANDLE thread) { untracked[tid] = Untracked{thread, 0}; }
void UNTRACKED_REMOVE(uint32_t tid) { untracked.erase(tid); }
bool UNTRACKED_KNOWS(uint32_t tid) { return untracked.count(tid) != 0; }
void UNTRACKED_RESET() { untracked.clear(); }

uint32_t UNTRACKED_TRAP(uint32_t tid, const ExceptionEvent& e) {
    auto it = untracked.find(tid);
    if (it == untracked.end()) return SX_DBG_EXCEPTION_NOT_HANDLED;
    Untracked& u = it->second;
    if (e.code == SX_EXCEPTION_SINGLE_STEP && u.pending) {
        int8_t runtype = RUNTYPE;
        if (runtype != RTFRUN && runtype != RTFREE && LINE_ARMABLE(u.pending)) LINE_ARM(u.pending);
        u.pending = 0;
        return SX_DBG_CONTINUE;
    }
    if (e.code != SX_EXCEPTION_BREAKPOINT) return SX_DBG_EXCEPTION_NOT_HANDLED;
    int32_t i = e.address < PROCFN ? LINE_FIND(e.address, 0) : 0;
    if (i == 0) return SX_DBG_CONTINUE;  // not a line: it goes on after the breakpoint
    // The line's own instruction, one instruction with the trap flag, then the line armed again.
    CONTEXT c{};
    c.ContextFlags = CONTEXT_CONTROL;
    if (!GetThreadContext(u.thread, &c)) return SX_DBG_CONTINUE;
    c.Eip = e.address;
    c.EFlags |= TRAP_FLAG;
    if (!SetThreadContext(u.thread, &c)) return SX_DBG_CONTINUE;
    LINE_RESTORE(i);
    u.pending = i;
    return SX_DBG_CONTINUE;
}

}  // namespace sextant
