// The running procedure instances: creation at an entry, removal at a return, lookups and labels.
// Debug thread at traps (the trapping thread suspended); window thread for the labels.
#include "engine/proc_tracking.h"

#include <algorithm>

#include "core/log_sink.h"
#include "core/messages.h"
#include "core/view.h"
#include "engine/brkv.h"
#include "engine/engine_state.h"
#include "engine/threads.h"
#include "engine/vars_link.h"
#include "engine/watch_link.h"

namespace sextant {

// Entry 0 and one entry past the maximum are extra: the entry after the last instance holds in VR
// where the next instance's variables begin.
std::vector<TPROCR> PROCR(PROCRMAX + 2);
int32_t PROCRNB = 0;

namespace {

// A negative number cast to unsigned becomes huge and fails the upper bound.
bool ProcValid(uint32_t p) { return p >= 1 && p <= static_cast<uint32_t>(PROCNB) && p < PROC.size(); }

const std::string& ProcName(uint32_t p) {
    static const std::string none;
    return ProcValid(p) ? PROC[p].NM : none;
}

// The procedure trace: entries and returns go to the log while they are traced.
void TraceProc(const std::string& text) {
    if (FLAGTRACE & TRACE_PROCS) DBG_PRT(text);
}

// An entry that is a procedure instance (globals entries have IDX 0 and no thread of their own).
bool IsInstance(int32_t k) { return PROCR[k].IDX != 0; }

// The item of the thread's newest instance in the procedure/variable tree, 0 when none is left.
TVHANDLE NewestItem(uint32_t id) {
    int32_t k = PROC_FIND(id, 2);
    return k > 0 ? PROCR[k].TV : 0;
}

}  // namespace

// With no instance left, entry 1 is the one after the last, so its VR of 1 makes the first
// instance's variables start at 1.
void PROCR_RESET() {
    PROCRNB = 0;
    PROCR[0] = TPROCR{};
    PROCR[1].VR = 1;
}

// PT encodes both the pointer depth and the kind: up to PT_SUB it counts the stars before the type
// name, above that the stars before Sub, and above PT_FUNCTION those before Function. So PT 2
// gives two stars and the name, PT_SUB + 1 gives "* Sub". A return type outside UDT takes the name
// of entry 0.
std::string PROC_RETVAL(int32_t p) {
    if (p < 1 || p >= static_cast<int32_t>(PROC.size())) return {};
    int32_t pt = PROC[p].PT, rv = PROC[p].RV;
    const std::string& name = rv >= 0 && rv < static_cast<int32_t>(UDT.size()) ? UDT[rv].NM : UDT[0].NM;
    if (pt <= 0) return name;
    if (pt <= PT_SUB) return std::string(pt, '*') + " " + name;
    if (pt <= PT_FUNCTION) return std::string(pt - PT_SUB, '*') + " Sub";
    return std::string(std::min(pt - PT_FUNCTION, 1000), '*') + " Function";
}

std::string PROC_LABEL(int32_t k) {
    if (k < 0 || k > PROCRNB) return {};
    const TPROCR& r = PROCR[k];
    std::string label;
    // Only the thread's oldest instance carries the thread id.
    if (PROC_FIND(r.THID, 1) == k) label = "ThID=" + std::to_string(r.THID) + " ";
    label += ProcName(r.IDX) + ":" + PROC_RETVAL(static_cast<int32_t>(r.IDX));
    if (FLAGVERBOSE != 0 && ProcValid(r.IDX)) label += " [" + std::to_string(PROC[r.IDX].DB) + "]";
    return label;
}

bool PROC_CREATE(int32_t t, int32_t p, uint32_t sk, int32_t cl, ProcMade made) {
    const bool walk = made == ProcMade::WALK;
    if (!THREAD_VALID(t) || !ProcValid(static_cast<uint32_t>(p)) || PROCRNB >= PROCRMAX) return false;
    ViewSink& view = VIEW();
    TTHREAD& th = THREAD[t];
    int32_t n = ++PROCRNB;
    TPROCR& r = PROCR[n];
    r.SK = sk;
    r.THID = th.ID;
    r.IDX = static_cast<uint32_t>(p);
    // The lookup must follow the count increase and the THID and IDX assignments, as it has to
    // find the new entry itself.
    bool first = PROC_FIND(th.ID, 1) == n;  // no older instance of this thread is left
    if (th.TV == 0) {
        th.TV = view.tree_add(Tree::THD, 0, TREE_LAST, walk ? "" : "Not filled");
        th.PTV = th.TV;
        th.CHAIN.clear();
        if (walk) th.ST = 0;
        THREAD_TEXT(-1);
    }
    r.CL = first ? -1 : cl;
    // A thread's instances stay together in the tree, in call order.
    TVHANDLE after = first || th.PLT == 0 ? TREE_LAST : th.PLT;
    r.TV = view.tree_add(Tree::VAR, 0, after, PROC_LABEL(n));
    th.PLT = r.TV;
    const std::string& name = PROC[p].NM;
    // Each instance's item hangs under the previous one, so the thread tree nests as deep as the
    // calls. CHAIN keeps the path for PROC_DEL to shorten.
    TVHANDLE child = view.tree_add(Tree::THD, th.PTV, TREE_FIRST, walk ? name : "Proc : " + name);
    th.CHAIN.push_back(child);
    th.PTV = child;
    THREAD_TEXT(t);
    view.tree_redraw(Tree::THD);
    // The range of the last procedure a full table can hold ends at the last local.
    int32_t next_vr =
        p + 1 < static_cast<int32_t>(PROC.size()) ? static_cast<int32_t>(PROC[p + 1].VR) : VRBLOC + 1;
    // A procedure's locals run up to the start of the next one's: with VR 120 here and 125 in the
    // next entry, 120 to 124 are set up.
    const int32_t first_vr = static_cast<int32_t>(PROC[p].VR);
    int32_t vrrnb = made == ProcMade::ENTRY ? VARS_LINK().var_ini(n, first_vr, next_vr - 1)
                                            : VARS_LINK().var_ini_rebuilt(n, first_vr, next_vr - 1);
    // The returned number is taken as the last running variable in use; if it is 57, the next
    // instance starts at 58.
    PROCR[n + 1].VR = vrrnb + 1;
    // Widens main's range to the beginning, so variables placed before its own count as part of it
    // and go when it is deleted.
    if (name == "main") r.VR = 1;
    if (WatchLink* watches = WATCH_LINK()) watches->proc_watch(n);
    view.tree_redraw(Tree::VAR);
    return true;
}

void PROC_NEW() {
    // PROC_CREATE would merely return false on a full table; here that ends the session with a
    // message.
    if (PROCRNB >= PROCRMAX) HARD_CLOSING("Max number of sub/func reached limit=50000");
    int32_t t = THREADCUR;
    if (!THREAD_VALID(t)) return;
    int32_t p = static_cast<int32_t>(PROCSV.load());
    TraceProc("NEW proc " + std::to_string(p) + " " + ProcName(static_cast<uint32_t>(p)));
    PROC_CREATE(t, p, PROCSK, THREAD[t].OD, ProcMade::ENTRY);
}

// PROCSV names the procedure returned to. The scan goes from the thread's newest instance down to
// the nearest one of that procedure, and everything of the thread above it is removed. With A at
// 2, B at 4 and C at 5, a return to A deletes 5 and 4, while entry 3 of another thread stays. If
// the newest is itself of that procedure, as in recursion, or none matches, only the newest goes.
void PROC_END() {
    int32_t t = THREADCUR;
    if (!THREAD_VALID(t)) return;
    uint32_t id = THREAD[t].ID;
    uint32_t returned_to = PROCSV;
    int32_t last = 0, first = 0;
    for (int32_t k = PROCRNB; k >= 1; --k) {
        if (!IsInstance(k) || PROCR[k].THID != id) continue;
        if (last == 0) last = k;
        if (PROCR[k].IDX == returned_to) {
            first = k == last ? last : k + 1;
            break;
        }
    }
    if (last == 0) return;
    if (first == 0) first = last;
    // Deleting shifts the higher entries down, so going downwards keeps the indexes still to visit
    // valid.
    for (int32_t k = PROCRNB; k >= first; --k)
        if (IsInstance(k) && PROCR[k].THID == id) PROC_DEL(k, 1);
    TraceProc("RETURN to proc " + ProcName(returned_to));
}

// The stack grows downwards, so an instance whose SK lies below esp has returned. With SK values
// 0x1000, 0xF80 and 0xF00 and esp at 0xF40, only the last is removed. The thread's oldest instance
// is kept whatever esp is.
bool PROC_POP_RETURNED(int32_t t, uint32_t esp) {
    if (!THREAD_VALID(t)) return false;
    uint32_t id = THREAD[t].ID;
    int32_t first = PROC_FIND(id, 1);
    bool popped = false;
    for (int32_t k = PROCRNB; k > first; --k) {
        if (!IsInstance(k) || PROCR[k].THID != id) continue;
        if (PROCR[k].SK >= esp) break;
        PROC_DEL(k, 1);
        popped = true;
    }
    if (popped) {
        int32_t newest = PROC_FIND(id, 2);
        TraceProc("RETURN to proc " + ProcName(newest > 0 ? PROCR[newest].IDX : 0));
    }
    return popped;
}

void PROC_DEL(int32_t k, int mode) {
    if (k < 0 || k > PROCRNB) return;
    ViewSink& view = VIEW();
    // A copy, because the shift below overwrites the entry while its fields are still needed.
    TPROCR gone = PROCR[k];
    if (!view.tree_delete(Tree::VAR, gone.TV))
        UI_MESSAGE("DELETE TREEVIEW ITEM", "Not ok (not blocking) for proc " + ProcName(gone.IDX));
    if (WatchLink* watches = WATCH_LINK()) watches->owner_gone(gone.SK);
    if (BrkvLink* brkv = BRKV_LINK()) brkv->owner_gone(gone.SK);
    // Has to run before the shift, while index k still denotes the instance being removed.
    VARS_LINK().var_del(k);
    // The number of running variables the instance held: 4 when its VR is 10 and the next entry's
    // is 14. Every later range moves down by that much.
    int32_t d = PROCR[k + 1].VR - PROCR[k].VR;
    int32_t t = IsInstance(k) ? THREAD_INDEX(gone.THID) : -1;
    if (mode == 1 && t >= 0) {
        TTHREAD& th = THREAD[t];
        if (!th.CHAIN.empty()) {
            view.tree_delete(Tree::THD, th.CHAIN.back());
            th.CHAIN.pop_back();
        }
        th.PTV = th.CHAIN.empty() ? th.TV : th.CHAIN.back();
    }
    PROCRNB -= 1;
    // The entry after the last one moves too, since it holds the next free variable position.
    // Deleting 3 of 5 copies 4, 5 and 6 into 3, 4 and 5.
    for (int32_t j = k; j <= PROCRNB + 1; ++j) {
        PROCR[j] = PROCR[j + 1];
        PROCR[j].VR -= d;
    }
    if (t >= 0) {
        // New instances of the thread go after its newest remaining one, never after a deleted item.
        THREAD[t].PLT = NewestItem(gone.THID);
        if (mode == 1) THREAD_TEXT(t);
    }
}

int32_t LINE_CALL(uint32_t address) {
    int32_t last = std::min(LINENB, static_cast<int32_t>(RLINE.size()) - 1);
    for (int32_t i = 1; i <= last; ++i)
        if (RLINE[i].AD >= address) return i - 1;
    return last;
}

// Entries stand in creation order with the threads mixed, so the first match upwards is the
// thread's oldest instance (mode 1) and the first downwards its newest. 0 means none.
int32_t PROC_FIND(uint32_t id, int mode) {
    if (mode == 1) {
        for (int32_t k = 1; k <= PROCRNB; ++k)
            if (IsInstance(k) && PROCR[k].THID == id) return k;
        return 0;
    }
    for (int32_t k = PROCRNB; k >= 1; --k)
        if (IsInstance(k) && PROCR[k].THID == id) return k;
    return 0;
}

// Looks across all threads: -1 when the procedure has a running instance, 0 when it has none.
int32_t PROC_VERIF(int32_t p) {
    for (int32_t k = 1; k <= PROCRNB; ++k)
        if (PROCR[k].IDX == static_cast<uint32_t>(p)) return -1;
    return 0;
}

void PROC_UPDATE() {
    for (int32_t k = 1; k <= PROCRNB; ++k)
        if (IsInstance(k)) VIEW().tree_set_text(Tree::VAR, PROCR[k].TV, PROC_LABEL(k));
}

}  // namespace sextant
