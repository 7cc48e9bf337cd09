// The thread table, its labels and the change of the current thread. Debug thread (events,
// traps) and window thread (commands while the debuggee is stopped).
#include "engine/threads.h"

#include "core/view.h"
#include "engine/engine_state.h"
#include "engine/proc_tracking.h"
#include "inspect/value_format.h"

namespace sextant {

std::vector<TTHREAD> THREAD(THREADMAX + 1);
int32_t THREADNB = -1;

std::atomic<int32_t> THREADCUR{0};
std::atomic<int32_t> THREADPRV{0};
std::atomic<int32_t> THREADSEL{0};
std::atomic<int32_t> THREADAUT{0};
std::atomic<OSHANDLE> THREADCONTEXT{0};
std::atomic<OSHANDLE> THREADHS{0};

// The THREADMAX test keeps an index inside the table even if THREADNB runs past it; with THREADNB
// at -1 every k is refused.
bool THREAD_VALID(int32_t k) { return k >= 0 && k <= THREADNB && k <= THREADMAX; }

int32_t THREAD_INDEX(uint32_t id) {
    for (int32_t k = 0; k <= THREADNB && k <= THREADMAX; ++k)
        if (THREAD[k].ID == id) return k;
    return -1;
}

std::string THREAD_LABEL(int32_t k) {
    if (!THREAD_VALID(k)) return {};
    const TTHREAD& t = THREAD[k];
    std::string id = std::to_string(t.ID);
    // Padding follows the digits, so the number stays right after "threadID=": id 52 gives "52"
    // and two spaces.
    if (id.size() < 4) id.append(4 - id.size(), ' ');
    std::string label = "threadID=" + id + " : ";
    int32_t newest = PROC_FIND(t.ID, 2);
    // Instance 0 counts as none, and IDX is range-checked before it indexes PROC; otherwise the
    // label carries no procedure name.
    if (newest > 0 && PROCR[newest].IDX >= 1 && PROCR[newest].IDX <= static_cast<uint32_t>(PROCNB))
        label += PROC[PROCR[newest].IDX].NM;
    if (FLAGVERBOSE != 0) label += " HD: " + std::to_string(t.HD);
    // Without the zero test, an entry with no handle would match THREADHS after a reset.
    if (t.HD != 0 && t.HD == THREADHS.load()) label += " (next execution)";
    return label;
}

void THREAD_TEXT(int32_t k) {
    if (k == -1) {
        for (int32_t j = 0; j <= THREADNB && j <= THREADMAX; ++j) THREAD_TEXT(j);
        return;
    }
    if (!THREAD_VALID(k) || THREAD[k].TV == 0) return;
    VIEW().tree_set_text(Tree::THD, THREAD[k].TV, THREAD_LABEL(k));
}

void THREAD_CHANGE(int32_t k) {
    if (!THREAD_VALID(k)) return;
    int32_t former = THREADCUR.load();
    THREADCUR = k;
    THREADPRV = k;
    // Must precede both THREAD_TEXT calls, since THREAD_LABEL compares against it: going from 0 to
    // 2, thread 2 gains "(next execution)" and thread 0 loses it.
    THREADHS = THREAD[k].HD;
    int32_t line = THREAD[k].SV;
    // SV is -1 before a thread's first line; PROCSV and the shown line then stay as they were.
    bool on_line = line >= 1 && line <= LINENB;
    if (on_line) PROCSV = RLINE[line].PX;
    THREAD_TEXT(k);
    if (former != k) THREAD_TEXT(former);
    THREADSEL = k;
    if (on_line) VIEW().dsp_change(line);
}

void THREADS_RESET() {
    // Entries are cleared in place, so the table keeps its THREADMAX + 1 elements.
    for (TTHREAD& t : THREAD) t = TTHREAD{};
    THREADNB = -1;
    THREADCUR = 0;
    THREADPRV = 0;
    THREADSEL = 0;
    THREADAUT = 0;
    THREADCONTEXT = 0;
    THREADHS = 0;
}

}  // namespace sextant
