// The commands of the thread tree and of call backtracking: the thread run next, its lines and
// procedures in the source, its check box, expanding, killing it; locating procedures and calling
// lines, backtracking and chaining. Window thread.
#include "engine/engine_state.h"
#include "engine/threads_win32.h"
#include "ui/backtrack_win32.h"
#include "ui/dispatch_win32.h"
#include "ui/thread_tree_win32.h"

namespace sextant {

namespace {

// The thread run next is chosen only while the debuggee is stopped at a line.
void Change(int32_t, int32_t) {
    if (PRUN != 0 && RUNTYPE == RTSTEP) THREAD_CHANGE_SELECTED();
}

void ExecLine(int32_t id, int32_t) {
    if (PRUN != 0) THREAD_EXECLINE_SHOW(id == 563 ? 1 : 2);
}

void ProcLoc(int32_t id, int32_t) {
    if (PRUN == 0) return;
    switch (id) {
        case 566:
            THREAD_PROCLOC(1);
            break;
        case 567:
            THREAD_PROCLOC(2);
            break;
        case 568:
            THREAD_PROCLOC(3);
            break;
        case 569:
            THREAD_PROCLOC(4);
            break;
        default:
            THREAD_PROCLOC(5);
            break;
    }
}

void Kill(int32_t, int32_t) {
    if (PRUN != 0) THREAD_KILL(THREAD_SELECTED());
}

void ExpCol(int32_t id, int32_t) { THREAD_EXPCOL(id == 570 ? 2 : 1); }

void Locate(int32_t, int32_t) { PROC_LOC(); }

void LocCall(int32_t id, int32_t) {
    if (PRUN == 0) return;
    PROC_LOCCALL(id == 539 ? 1 : id == 542 ? 2 : 3);
}

}  // namespace

const std::vector<TCOMMAND>& DISPATCH_THREAD_TABLE() {
    static const std::vector<TCOMMAND> table = {
        {560, Change},  {563, ExecLine}, {564, ExecLine}, {566, ProcLoc}, {567, ProcLoc},
        {568, ProcLoc}, {569, ProcLoc},  {572, ProcLoc},  {562, Kill},    {570, ExpCol},
        {571, ExpCol},  {561, Locate},   {539, LocCall},  {542, LocCall}, {543, LocCall},
    };
    return table;
}

}  // namespace sextant
