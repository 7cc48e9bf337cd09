// The running variables of an instance (VAR_INI) and the globals entries of the images: the main
// image's in PROCR[0], each library's in an entry of its own placed after the other globals.
// Debug thread: procedure entries, the end of each loading, a library loaded again.
#include <algorithm>

#include "core/view.h"
#include "engine/proc_tracking.h"
#include "inspect/array_tracking.h"
#include "inspect/index_box.h"
#include "inspect/running_vars.h"
#include "inspect/shwexp.h"
#include "inspect/var_select.h"
#include "inspect/watches.h"

namespace sextant {

namespace {

const char* const MAIN_GLOBALS = "Globals (shared/common) in : main ";
const char* const DLL_GLOBALS = "Globals in : ";

// The end marker of the table: PROCR[PROCRNB + 1].VR is always VRRNB + 1.
void end_marker(int32_t n) {
    if (n + 1 < static_cast<int32_t>(PROCR.size())) PROCR[n + 1].VR = VRRNB + 1;
}

// A library's globals go after the globals roots already made (the main image's, then the
// libraries' in load order), so all of them stay before the first procedure instance.
TVHANDLE library_root_place(int32_t n) {
    for (int32_t k = n - 1; k >= 0; --k) {
        if (PROCR[k].IDX == 0 && PROCR[k].TV != 0) return PROCR[k].TV;
    }
    return TREE_FIRST;
}

void main_globals() {
    TPROCR& e = PROCR[0];
    e = TPROCR();  // whatever the entry held for an earlier debuggee goes
    e.CL = -1;
    e.VR = VRRNB + 1;
    if (VRBGBL <= 0) return;  // no globals: no root either
    e.TV = VIEW().tree_add(Tree::VAR, 0, TREE_LAST, MAIN_GLOBALS);
    VAR_INI(0, 1, std::min(VRBGBL, VGBLMAX));
    end_marker(0);
}

void library_globals(int32_t dll, int32_t first, int32_t last) {
    if (PROCRNB >= PROCRMAX) HARD_CLOSING("Max number of sub/func reached limit=50000");
    const int32_t n = ++PROCRNB;
    TPROCR& e = PROCR[n];
    e = TPROCR();
    e.SK = DLLDATA[dll].BSE;
    e.CL = -1;
    e.VR = VRRNB + 1;
    e.TV = VIEW().tree_add(Tree::VAR, 0, library_root_place(n), DLL_GLOBALS + NAME_EXTRACT(DLLDATA[dll].FNM));
    DLLDATA[dll].TV = e.TV;
    VAR_INI(n, first, last);
    end_marker(n);
    PROC_WATCH(n);  // watches waiting for this library's globals
}

}  // namespace

// The instance of main has VR 1 so that its range shows the main image's globals as well; the
// records it made itself are the locals after them.
int32_t VAR_OWNFIRST(int32_t k) {
    if (k < 0 || k > PROCRNB || k + 1 >= static_cast<int32_t>(PROCR.size())) return 1;
    const int32_t end = std::min(PROCR[k + 1].VR, VRRNB + 1);
    int32_t first = std::clamp(PROCR[k].VR, 1, end);
    if (first != 1 || PROCR[k].IDX == 0) return first;
    int32_t own = end;
    for (int32_t i = end - 1; i >= 1; --i) {
        if (VRR[i].VR >= VLOCFIRST)
            own = i;
        else if (VRR[i].VR > 0)
            break;
    }
    return own;
}

void VAR_DEL(int32_t k) {
    if (k < 0 || k > PROCRNB || k + 1 >= static_cast<int32_t>(PROCR.size())) return;
    const int32_t first = VAR_OWNFIRST(k);
    const int32_t count = std::min(PROCR[k + 1].VR, VRRNB + 1) - first;
    // What is tied to the instance or to its records lets go before the records move down.
    SHWEXP_PROC_END(k, first, count);
    ARRAY_TRACKING_PROC_END(first, count);
    INDEX_PROC_END(first, count);
    VAR_REMOVE(first, count);
    PROCR[k].VR = first;
}

void VAR_INI(int32_t k, int32_t first, int32_t last, bool entry) {
    if (k < 0 || k > PROCRNB || k >= static_cast<int32_t>(PROCR.size())) return;
    VAR_CREATE(PROCR[k].SK, PROCR[k].TV, first, last, entry);
}

// The main image is the first loading of a debuggee: it comes before any library's. A library
// loaded again is judged by its own count of globals, not by the loading made last.
void GLOBALS_LOAD(int32_t dll) {
    if (dll == 0 && DLLNB == 0 && PROCRNB == 0) {
        if (VRBGBLPREV != 0) return;
        main_globals();
    } else if (dll == 0) {
        if (DLLNB < 1 || DLLNB > DLLMAX || VRBGBL <= VRBGBLPREV) return;
        library_globals(DLLNB, VRBGBLPREV + 1, std::min(VRBGBL, VGBLMAX));
    } else {
        if (dll < 1 || dll > DLLNB || dll > DLLMAX || DLLDATA[dll].GBLN <= 0) return;
        const int32_t first = std::max(DLLDATA[dll].GBLB, 1);
        const int32_t last = std::min(DLLDATA[dll].GBLB + DLLDATA[dll].GBLN - 1, VGBLMAX);
        if (first > last) return;
        library_globals(dll, first, last);
    }
    VIEW().tree_redraw(Tree::VAR);
}

}  // namespace sextant
