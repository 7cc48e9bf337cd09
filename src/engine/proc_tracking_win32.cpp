// PROC_NEWFAST: every thread's running procedures rebuilt from its stack, with the registers of
// each thread read through the debugging interface. Debug thread, at the stop after a fast run
// or the first stop after an attach.
#include <windows.h>

#include "engine/debuggee_win32.h"
#include "engine/proc_tracking_walk.h"
#include "engine/threads.h"
#include "core/view.h"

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

}  // namespace sextant
