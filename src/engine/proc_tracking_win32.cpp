// PROC_NEWFAST and PROC_REPAIR: every thread's running procedures rebuilt or made right from its
// stack, with the registers of each thread read through the debugging interface. Debug thread,
// at the stop after a fast run, the first stop after an attach, the stop after a run that armed
// only some lines.
#include <windows.h>

#include "core/view.h"
#include "engine/debuggee_win32.h"
#include "engine/engine_state.h"
#include "engine/proc_tracking_walk.h"
#include "engine/threads.h"

namespace sextant {

void PROC_NEWFAST() {
    DebuggeeMemory* memory = DBGMEM();
    if (!memory) return;
    for (int32_t t = 0; t <= THREADNB && t <= THREADMAX; ++t) {
        ThreadRegisters regs;
        if (!DEBUGGEE_REGISTERS(reinterpret_cast<HANDLE>(THREAD[t].HD), regs)) continue;
        if (!PROC_NEWFAST_THREAD(t, PROC_STACKWALK(regs.Eip, regs.Esp, regs.Ebp, *memory))) return;
    }
    VIEW().tree_redraw(Tree::VAR);
    VIEW().tree_redraw(Tree::THD);
}

void PROC_REPAIR(uint32_t id) {
    DebuggeeMemory* memory = DBGMEM();
    int32_t t = THREAD_INDEX(id);
    if (!memory || t < 0) return;
    ThreadRegisters regs;
    if (!DEBUGGEE_REGISTERS(reinterpret_cast<HANDLE>(THREAD[t].HD), regs)) return;
    if (!PROC_REPAIR_THREAD(t, PROC_STACKWALK(regs.Eip, regs.Esp, regs.Ebp, *memory))) return;
    if (t == THREADCUR) PROCSK = regs.Ebp;
    VIEW().tree_redraw(Tree::VAR);
    VIEW().tree_redraw(Tree::THD);
}

}  // namespace sextant
