// Lines found by address and by source position, the run-to-cursor target and the reset of the
// dispatcher's state. Debug thread (traps) and window thread (commands).
#include "engine/line_dispatch.h"

#include <algorithm>
#include <chrono>

#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/engine_state.h"
#include "engine/proc_tracking.h"
#include "engine/run_arming.h"
#include "engine/threads.h"

namespace sextant {

namespace {

int32_t LastLine() { return std::min(LINENB, static_cast<int32_t>(RLINE.size()) - 1); }

// Binary search of `address` in RLINE[low..high-1], which ascends; 0 when it is not there.
int32_t BinarySearch(uint32_t address, int32_t low, int32_t high) {
    int32_t previous = -1;
    while (low < high) {
        int32_t mid = static_cast<int32_t>((static_cast<uint32_t>(low) + static_cast<uint32_t>(high)) / 2);
        if (mid == previous) return 0;
        previous = mid;
        uint32_t at = RLINE[mid].AD;
        if (address > at)
            low = mid;
        else if (address < at)
            high = mid;
        else
            return mid;
    }
    return 0;
}

}  // namespace

int32_t LINE_FIND(uint32_t address, int32_t guess) {
    int32_t last = LastLine();
    if (last < 1) return 0;
    if (guess >= 1 && guess <= last && RLINE[guess].AD == address) return guess;
    // The whole table first; when the program and its libraries do not ascend together, each
    // library's own range, which does.
    if (int32_t i = BinarySearch(address, 1, last + 1)) return i;
    for (int32_t k = 1; k <= std::min(DLLNB, DLLMAX); ++k) {
        int32_t lo = std::max(DLLDATA[k].LNB, 1), hi = std::min(DLLDATA[k].LNN, last);
        if (lo <= hi)
            if (int32_t i = BinarySearch(address, lo, hi + 1)) return i;
    }
    for (int32_t i = 1; i <= last; ++i)
        if (RLINE[i].AD == address) return i;
    return 0;
}

int32_t LINE_CONTAINING(uint32_t address) {
    // RLINE[LINENB + 1] may hold a line of an earlier debuggee: the last line bounds nothing.
    int32_t last = LastLine();
    for (int32_t i = 1; i < last; ++i)
        if (RLINE[i].AD <= address && address < RLINE[i + 1].AD) return i;
    return 0;
}

int32_t LINE_UNDER_CURSOR(int32_t pane_line, int32_t source) {
    int32_t last = LastLine();
    for (int32_t i = 1; i <= last; ++i)
        if (RLINE[i].NU == pane_line + 1 && RLINE[i].SX == source) return i;
    return 0;
}

bool PROC_ENTRY_AT(uint32_t address) {
    int32_t last = std::min(PROCNB, static_cast<int32_t>(PROC.size()) - 1);
    for (int32_t p = 1; p <= last; ++p)
        if (PROC[p].DB == address) return true;
    return false;
}

bool LINE_IS_CURRENT(int32_t i) {
    int32_t cur = THREADCUR;
    if (!THREAD_VALID(cur) || i < 1 || i > LastLine()) return false;
    int32_t sv = THREAD[cur].SV;
    if (sv < 1 || sv > LastLine()) return false;
    return RLINE[sv].NU == RLINE[i].NU && RLINE[sv].SX == RLINE[i].SX;
}

double NOW_SECONDS() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void DISPATCH_RESET() {
    PROCIN = 0;
    PROCAD = 0;
    PROCBOT = 0;
    PROCTOP = 0;
    PROCSV = 0;
    PROCCURAD = 0;
    PROCSK = 0;
    STOPCODE = STOP_STEP;
    BRK_RESET();
    RUN_ARM_RESET();
    PROCR_RESET();
    THREADS_RESET();
}

}  // namespace sextant
