// Caller and callee of a running instance, the labels and the line the backtracking window shows,
// the rows of the call chain. Window thread, the debuggee stopped.
#include "engine/backtrack.h"

#include "debuginfo/tables.h"
#include "engine/proc_tracking.h"

namespace sextant {

// Answers who called whom within one thread by walking PROCR, where entries of different threads
// can be interleaved. The searches for caller, callee and chain therefore compare THID and step
// over entries whose IDX is 0. BCKTRK_PROC joins those searches with RLINE and PROC to pick the
// line to show, and the remaining functions turn names and numbers into window text. An index that
// names no instance gives 0, an empty string or the view's defaults.
int32_t BCKTRKPR = 0;
TBCKTRK BTPRC;

namespace {

bool Instance(int32_t k) { return k >= 1 && k <= PROCRNB && PROCR[k].IDX != 0; }

bool ProcValid(uint32_t p) { return p >= 1 && p <= static_cast<uint32_t>(PROCNB) && p < PROC.size(); }

}  // namespace

int32_t PROC_CALLER(int32_t k) {
    if (!Instance(k)) return 0;
    // Going down from k - 1 makes the first match the nearest: with threads A, B, A in entries 1
    // to 3, the caller of 3 is 1.
    for (int32_t j = k - 1; j >= 1; --j)
        if (Instance(j) && PROCR[j].THID == PROCR[k].THID) return j;
    return 0;
}

int32_t PROC_CALLEE(int32_t k) {
    if (!Instance(k)) return 0;
    for (int32_t j = k + 1; j <= PROCRNB; ++j)
        if (Instance(j) && PROCR[j].THID == PROCR[k].THID) return j;
    return 0;
}

std::string BCKTRK_FILE(int32_t source) {
    if (source < 0 || source >= static_cast<int32_t>(SOURCE.size())) return {};
    const std::string& path = SOURCE[source];
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string BCKTRK_LABEL(int32_t k) {
    if (!Instance(k) || !ProcValid(PROCR[k].IDX)) return {};
    const TPROC& p = PROC[PROCR[k].IDX];
    return p.NM + "      [" + BCKTRK_FILE(p.SR) + "]";
}

TBCKTRKVIEW BCKTRK_PROC(int32_t k, TBCKTRK callers, int flags) {
    TBCKTRKVIEW view;
    view.callers = callers;
    if (flags & 1) view.callers.BCW = PROC_CALLER(k);
    if (flags & 2) view.callers.FRW = PROC_CALLEE(k);
    const int32_t cl = Instance(k) ? PROCR[k].CL : 0;
    // BCW may come from the search or be kept from `callers`. CL is used only with a caller and
    // inside RLINE; otherwise the procedure's own line is shown and view.line stays 0.
    if (view.callers.BCW != 0 && cl >= 1 && cl <= LINENB && cl < static_cast<int32_t>(RLINE.size())) {
        view.line = cl;
        view.source = RLINE[cl].SX;
        view.number = RLINE[cl].NU;
    } else if (Instance(k) && ProcValid(PROCR[k].IDX)) {
        view.source = PROC[PROCR[k].IDX].SR;
        view.number = PROC[PROCR[k].IDX].NU;
    }
    return view;
}

std::vector<int32_t> BCKTRK_CHAIN(uint32_t id) {
    std::vector<int32_t> rows;
    for (int32_t k = 1; k <= PROCRNB; ++k)
        if (Instance(k) && PROCR[k].THID == id) rows.push_back(k);
    return rows;
}

std::string BCKTRK_LINENO(int32_t number) {
    std::string text = std::to_string(number);
    // 42 becomes ___42; five or more characters stay uncut.
    if (text.size() < 5) text.insert(0, 5 - text.size(), '_');
    return text;
}

std::string BCKTRK_TRIM(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

}  // namespace sextant
