// The refresh of the variable tree: each record's line in table order, so that a value recomputes
// the addresses of its fields before they are read; only the lines that changed reach the tree.
// Runs where the stop is shown (debug thread or window thread), while the debuggee is stopped.
#include <algorithm>

#include "core/view.h"
#include "inspect/running_vars.h"
#include "inspect/watches.h"

namespace sextant {

namespace {

struct Value {
    int32_t TYP = 0;
    int32_t PT = 0;
    bool OK = false;
};

Value value_of(const TVRR& r) {
    if (r.VR > 0 && r.VR <= VRBMAX) return {VRB[r.VR].TYP, VRB[r.VR].PT, true};
    if (r.VR < 0 && r.VR >= -CUDTMAX) return {CUDT[-r.VR].TYP, CUDT[-r.VR].PT, true};
    return {};
}

}  // namespace

// The fields of a value follow it in the table, one level deeper, before anything that is not
// below it; so the direct fields are the following records of the next level, up to the first
// record at the value's own level or above.
void UPDATE_ADDRESS(int32_t row) {
    if (row < 1 || row > VRRNB) return;
    const Value v = value_of(VRR[row]);
    if (!v.OK || !VAR_ISRECORD(v.TYP, v.PT)) return;
    const uint32_t base = VRR[row].AD;
    const int32_t level = VRR[row].LVL;
    for (int32_t i = row + 1; i <= VRRNB; ++i) {
        TVRR& f = VRR[i];
        if (f.VR >= 0 || f.LVL <= level) break;
        if (f.LVL != level + 1 || f.VR < -CUDTMAX) continue;
        const TCUDT& c = CUDT[-f.VR];
        if (base == 0) {
            f.INI = f.AD = 0;
        } else {
            f.AD = base + c.OFS;
            if (c.ARR != ARR_NONE) f.INI = f.AD;
        }
    }
}

std::string VAR_SH1(int32_t row) {
    if (row < 1 || row > VRRNB) return std::string();
    TVRR& r = VRR[row];
    VAR_LINEIN line;
    line.VR = r.VR;
    line.AD = r.AD;
    line.INI = r.INI;
    line.IX = r.IX;
    line.TRACKS = r.ARRID != 0 ? &VRRTRACK : nullptr;
    bool propagate = false;
    std::string text = VAR_SH1_LINE(line, propagate);
    r.AD = line.AD;
    r.IX = line.IX;
    if (propagate) UPDATE_ADDRESS(row);
    return text;
}

void VAR_SH() {
    for (int32_t i = 1; i <= VRRNB; ++i) {
        std::string text = VAR_SH1(i);
        TVRR& r = VRR[i];
        if (text == r.TX) continue;
        VIEW().tree_set_text(Tree::VAR, r.TV, text);
        r.TX = std::move(text);
    }
    WATCH_REFRESH();
}

}  // namespace sextant
