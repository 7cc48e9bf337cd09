// The lines armed during a run: the selection made by a run command, the return to every line at
// the run's end, and whether calls or returns may have gone unseen meanwhile. Window thread and
// debug thread, under the engine's lock.
#include "engine/run_arming.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/brkv.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch.h"
#include "engine/proc_tracking.h"
#include "engine/threads.h"

namespace sextant {

std::atomic<bool> ARMEVERY{false};

namespace {

std::atomic<bool> selective{false};
bool returns_by_stack = false;  // while selective: the end lines are not armed
uint32_t unseen = 0;            // the id of the thread that ran unseen
// By RLINE index, while selective: whether the line keeps its byte, and whether it gets it back
// at once when a thread leaves it.
enum Kept : uint8_t { NOT_KEPT, KEPT, KEPT_AT_ONCE };
std::vector<uint8_t> needed;

// What a procedure needs armed during the run.
enum Need : uint8_t { NONE, ENTRY, ENDS, ALL };

int32_t LastLine() { return std::min(LINENB, static_cast<int32_t>(RLINE.size()) - 1); }

bool EnvironmentSwitch() {
    static const bool on = [] {
        const char* value = std::getenv("SEXTANT_ARM_EVERY_LINE");
        return value != nullptr && *value != '\0' && std::string(value) != "0";
    }();
    return on;
}

// The current thread's current line, 0 when none.
int32_t CurrentLine() {
    int32_t cur = THREADCUR;
    if (!THREAD_VALID(cur)) return 0;
    int32_t sv = THREAD[cur].SV;
    return sv >= 1 && sv <= LastLine() ? sv : 0;
}

// Step over: the lines of every procedure of the current thread's chain. The stepped instance's
// own lines end the step; its callers' lines are where a return is seen, and deeper instances of
// any of them (recursion) move the frame base at their entry. On the end line itself the return
// goes to whatever comes next: false, every line is needed.
bool StepOverNeeds(std::vector<uint8_t>& procs) {
    uint32_t sv = PROCSV;
    int32_t line = CurrentLine();
    if (sv < 1 || sv >= procs.size() || line == 0 || RLINE[line].AD == PROC[sv].FN) return false;
    procs[sv] = ALL;
    int32_t cur = THREADCUR;
    uint32_t id = THREAD[cur].ID;
    for (int32_t k = 1; k <= PROCRNB; ++k)
        if (PROCR[k].THID == id && PROCR[k].IDX != 0 && PROCR[k].IDX < procs.size())
            procs[PROCR[k].IDX] = ALL;
    return true;
}

// What each procedure needs in the run about to start; false when it needs every line.
bool ProcNeeds(std::vector<uint8_t>& procs) {
    procs.assign(static_cast<size_t>(std::min(PROCNB, static_cast<int32_t>(PROC.size()) - 1) + 1), NONE);
    if (uint32_t out = PROCAD) {
        // Step out: its end line ends it, its entry keeps deeper instances (recursion) in the chain.
        if (out >= procs.size()) return false;
        procs[out] = ENDS;
        return true;
    }
    if (PROCIN != 0) return StepOverNeeds(procs);
    // A run, to the top of the next procedure or the bottom of this one: the entries keep the
    // chains of running procedures, whose returns the stack pointer shows (RUN_RETURNS_BY_STACK);
    // the bottom also needs its procedure's end line.
    std::fill(procs.begin() + (procs.empty() ? 0 : 1), procs.end(), ENTRY);
    if (uint32_t bottom = PROCBOT) {
        if (bottom >= procs.size()) return false;
        procs[bottom] = ENDS;
    }
    returns_by_stack = true;
    return true;
}

bool LineNeeded(int32_t i, const std::vector<uint8_t>& procs) {
    const TLINE& line = RLINE[i];
    uint32_t p = line.PX;
    if (p >= procs.size()) return false;
    switch (procs[p]) {
        case ALL:
            return true;
        case ENDS:
            return line.AD == PROC[p].DB || line.AD == PROC[p].FN;
        case ENTRY:
            return line.AD == PROC[p].DB;
        default:
            return false;
    }
}

}  // namespace

bool RUN_NEEDS_EVERY_LINE() {
    // A thread other than the one handled last stops the run at the first line it reaches. A
    // break on value set makes it true as well: its value is tested at every line.
    return ARMEVERY || EnvironmentSwitch() || THREADNB >= 1 || THREADPRV != THREADCUR || BRKV_ACTIVE();
}

void RUN_ARM_SELECT() {
    if (RUNTYPE != RTRUN || selective || !THREAD_VALID(THREADCUR) || RUN_NEEDS_EVERY_LINE()) return;
    std::vector<uint8_t> procs;
    returns_by_stack = false;
    if (!ProcNeeds(procs)) return;
    int32_t last = LastLine();
    std::unordered_set<uint32_t> breakpoints, armed;
    for (uint32_t address : BRK_ARMED()) breakpoints.insert(address);
    for (int32_t i = 1; i <= last; ++i)
        if (LINE_ARMABLE(i) && LineNeeded(i, procs)) armed.insert(RLINE[i].AD);
    // Two records at one address share its byte.
    needed.assign(static_cast<size_t>(last) + 1, NOT_KEPT);
    for (int32_t i = 1; i <= last; ++i) {
        uint32_t address = RLINE[i].AD;
        needed[i] = breakpoints.count(address) ? KEPT_AT_ONCE : armed.count(address) ? KEPT : NOT_KEPT;
    }
    LINES_WRITE(LineBytes::RESTORE, 1, last, [](int32_t i) { return LINE_ARMABLE(i) && !needed[i]; });
    selective = true;
    unseen = THREAD[THREADCUR].ID;
}

void RUN_ARM_EVERY() {
    if (!selective) return;
    LINES_ARM_ALL();
    selective = false;
    returns_by_stack = false;
    needed.clear();
}

bool RUN_ARM_SELECTIVE() { return selective; }

bool RUN_RETURNS_BY_STACK() { return selective && returns_by_stack; }

bool LINE_REARMS(int32_t i) {
    if (!selective) return true;
    return i >= 0 && static_cast<size_t>(i) < needed.size() && needed[i] != NOT_KEPT;
}

bool LINE_REARMS_AT_ONCE(int32_t i) {
    return selective && i >= 0 && static_cast<size_t>(i) < needed.size() && needed[i] == KEPT_AT_ONCE;
}

uint32_t RUN_UNSEEN_TAKE() {
    uint32_t id = unseen;
    unseen = 0;
    return id;
}

void RUN_ARM_RESET() {
    selective = false;
    returns_by_stack = false;
    unseen = 0;
    needed.clear();
}

}  // namespace sextant
