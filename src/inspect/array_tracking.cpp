// Array tracking: the table of index variables, kept in step with the bindings the refresh of the
// variable tree reads (VRRTRACK), and the labels of the submenu. Window thread; the cancelling at
// an instance's end on the debug thread, under the engine's lock.
#include "inspect/array_tracking.h"

#include "core/messages.h"
#include "debuginfo/tables.h"
#include "inspect/running_vars.h"
#include "inspect/var_select.h"

namespace sextant {

std::array<TTRCKARR, 5> TRCKARR{};

namespace {

TrackingLabels* labels = nullptr;

void relabel(int32_t id, const std::string& text) {
    if (labels) labels->relabel(id, text);
}

// The refresh reads the bindings from VRRTRACK.
void publish() {
    // Copies type and address, the two fields the refresh needs. Whoever changes either must call
    // this afterwards, or the refresh goes on with the old binding.
    for (size_t d = 0; d < TRCKARR.size(); ++d) VRRTRACK[d] = {TRCKARR[d].TYP, TRCKARR[d].MEMADR};
}

bool index_type(int32_t t) {
    switch (t) {
        case 1:
        case 2:
        case 3:
        case 5:
        case 6:
        case 8:
        case 9:
        case 10:
            return true;
        default:
            return false;
    }
}

// The sign of VR chooses the table: a positive value indexes VRB, a negative one CUDT by its
// absolute value, so -12 reads CUDT[12]. Zero or an index out of range counts as no array.
bool is_array(int32_t row) {
    if (row < 1 || row > VRRNB) return false;
    const int32_t vr = VRR[row].VR;
    if (vr > 0 && vr <= VRBMAX) return VRB[vr].ARR != ARR_NONE;
    if (vr < 0 && vr >= -CUDTMAX) return CUDT[-vr].ARR != ARR_NONE;
    return false;
}

// Both refusals come before anything is stored, so a refused variable leaves the former binding of
// dimension d + 1 and its label as they were.
void set_index(int32_t d) {
    if (VARFIND.PT >= 1) {
        UI_MESSAGE("Tracking array", "Pointer not allowed");
        return;
    }
    if (!index_type(VARFIND.TY)) {
        UI_MESSAGE("Tracking array", "Only numerical and integer (no single/double) variable allowed");
        return;
    }
    TRCKARR[d].TYP = static_cast<uint8_t>(VARFIND.TY);
    TRCKARR[d].MEMADR = VARFIND.AD;
    TRCKARR[d].IV = static_cast<uint32_t>(VARFIND.IV);
    publish();
    relabel(CMD_TRACK_INDEX + d, "Index " + std::to_string(d + 1) + " uses = " + VARFIND.NM);
}

void set_array() {
    const int32_t row = VARFIND.IV;
    if (!is_array(row)) {
        UI_MESSAGE("Tracking array Error", "Not an array        ");
        return;
    }
    const int32_t old = TRCKARR[0].IDX;
    // The old mark goes before the new one is set, so one row at most is marked here, and choosing
    // the same array again still ends with its mark on.
    if (old >= 1 && old <= VRRNB) VRR[old].ARRID = 0;
    TRCKARR[0].IDX = row;
    VRR[row].ARRID = 1;
    relabel(CMD_TRACK_ARRAY, "Tracked Array = " + VARFIND.NM);
    VAR_SH();
}

}  // namespace

void ARRAY_TRACKING_SET_LABELS(TrackingLabels* l) { labels = l; }

void ARRAY_TRACKING_SELECTED(int32_t id) {
    if (id >= CMD_TRACK_INDEX && id < CMD_TRACK_INDEX + 5)
        set_index(id - CMD_TRACK_INDEX);
    else if (id == CMD_TRACK_ARRAY)
        set_array();
    else if (id == CMD_TRACK_RESET)
        ARRAY_TRACKING_REMOVE();
}

void ARRAY_TRACKING_REMOVE() {
    if (TRCKARR[0].IDX != 0) {
        const int32_t row = TRCKARR[0].IDX;
        if (row >= 1 && row <= VRRNB) VRR[row].ARRID = 0;
        TRCKARR[0].IDX = 0;
        relabel(CMD_TRACK_ARRAY, "Assign vars to an array");
    }
    // Runs even when no array was bound, since index variables can be set on their own. A zero
    // address is enough to free a dimension; TYP and IV keep their old values.
    for (int32_t d = 0; d < 5; ++d) {
        relabel(CMD_TRACK_INDEX + d, "Set Variable for index " + std::to_string(d + 1));
        TRCKARR[d].MEMADR = 0;
    }
    publish();
}

// With first = 10 and count = 3, rows 10 to 12 go: a binding on row 11 cancels all tracking, one
// on row 15 moves to 12, and one on row 8 stays.
void ARRAY_TRACKING_PROC_END(int32_t first, int32_t count) {
    if (count <= 0) return;
    auto inside = [&](int64_t row) { return row >= first && row < int64_t{first} + count; };
    bool gone = TRCKARR[0].IDX != 0 && inside(TRCKARR[0].IDX);
    // IV counts only while MEMADR is set; a freed dimension still carries the row of its last
    // binding, which must not cancel anything.
    for (const TTRCKARR& t : TRCKARR) gone = gone || (t.MEMADR != 0 && inside(t.IV));
    if (gone) {
        ARRAY_TRACKING_REMOVE();
        return;
    }
    // Only row numbers shift here. Types and addresses stay the same, so VRRTRACK needs no new
    // publish.
    if (TRCKARR[0].IDX >= first + count) TRCKARR[0].IDX -= count;
    for (TTRCKARR& t : TRCKARR)
        if (t.MEMADR != 0 && t.IV >= static_cast<uint32_t>(first + count))
            t.IV -= static_cast<uint32_t>(count);
}

}  // namespace sextant
