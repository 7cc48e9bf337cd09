// Following procedures: a procedure not followed keeps its saved bytes on its lines, so the
// debugger passes through it without stopping. Window thread, while the debuggee is stopped.
#include "core/messages.h"
#include "core/view.h"
#include "engine/line_dispatch.h"
#include "engine/proc_tracking.h"

namespace sextant {

namespace {

constexpr unsigned MB_OKCANCEL = 0x1;
constexpr int FOLLOWED = 1;
constexpr int NOT_FOLLOWED = 2;

// The lines of procedure p, one byte each: a procedure has few lines, and other debuggee threads
// may still be trapping on lines close to them.
void ProcLines(int32_t p, LineBytes what) {
    for (int32_t i = 1; i <= LINENB && i < static_cast<int32_t>(RLINE.size()); ++i) {
        if (RLINE[i].PX != p) continue;
        if (what == LineBytes::ARM)
            LINE_ARM(i);
        else
            LINE_RESTORE(i);
    }
}

}  // namespace

void PROC_ACTIV(TVHANDLE item, int state) {
    int32_t p = 0;
    for (int32_t q = 1; q <= PROCNB && q < static_cast<int32_t>(PROC.size()); ++q)
        if (PROC[q].TV == item) {
            p = q;
            break;
        }
    if (p == 0) return;
    const std::string& name = PROC[p].NM;
    if (state == NOT_FOLLOWED) {
        if (PROC_VERIF(p)) {
            UI_MESSAGE("Proc " + name + " is running", "Can't be not followed");
            VIEW().tree_set_check(Tree::PRC, item, FOLLOWED);
            return;
        }
        PROC[p].ST = NOT_FOLLOWED;
        ProcLines(p, LineBytes::RESTORE);
        return;
    }
    if (state != FOLLOWED) return;
    if (UI_MESSAGE("Reactivate Proc " + name, "If running --> big problem",
                   MB_OKCANCEL | SX_MB_ICONWARNING) == SX_IDOK) {
        PROC[p].ST = FOLLOWED;
        ProcLines(p, LineBytes::ARM);
    } else {
        VIEW().tree_set_check(Tree::PRC, item, NOT_FOLLOWED);
    }
}

void PROC_FLW(int mode) {
    if (mode != FOLLOWED && mode != NOT_FOLLOWED) return;
    for (int32_t p = 1; p <= PROCNB && p < static_cast<int32_t>(PROC.size()); ++p) {
        PROC[p].ST = static_cast<uint8_t>(mode);
        VIEW().tree_set_check(Tree::PRC, PROC[p].TV, mode);
    }
    UI_MESSAGE("Activating or deactivating all procs is dangerous",
               "After doing that change again some procs");
    if (mode == FOLLOWED)
        LINES_ARM_ALL();
    else
        LINES_RESTORE_ALL();
}

}  // namespace sextant
