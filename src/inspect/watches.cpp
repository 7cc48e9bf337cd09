// The watch slots: filling one from the selection, its line, tracing, deleting, exchanging, and the
// dynamic-array elements followed. Window thread for commands; the refresh runs where the stop is
// shown (debug thread or window thread), while the debuggee is stopped.
#include "inspect/watches.h"

#include <utility>

#include "core/log_sink.h"
#include "core/messages.h"
#include "core/view.h"
#include "engine/memory_cache.h"
#include "engine/proc_tracking.h"
#include "inspect/running_vars.h"
#include "inspect/value_format.h"
#include "inspect/var_select.h"

namespace sextant {

// Keeps up to WTCHMAX values in view by slot. WATCH_ADD fills a slot from VARFIND, fill_owner ties
// it to the procedure instance or library that holds the variable, and show_one turns it into a
// line for the tree and a label. PSK carries the slot's state: when the owner ends,
// WATCH_OWNER_GONE marks it gone, and PROC_WATCH attaches it again when a new instance starts. A
// refresh must run WATCH_ARRAY before the lines are shown, as it moves addresses and frees slots.
// WTCHCPT has to follow each change between free and used.
std::array<TWTCH, WTCHMAX> WTCH;
int32_t WTCHCPT = 0;
int32_t WTCHIDX = -1;
int32_t WTCHNEW = -1;

namespace {

constexpr size_t LINETEXTMAX = 98;        // characters of a tree line a label takes its name from
constexpr int32_t TRACE_TYPE_LIMIT = 16;  // types from here on are traced only through a pointer

bool valid(int32_t slot) { return slot >= 0 && slot < WTCHMAX; }
bool used(const TWTCH& w) { return w.PSK != WTCH_FREE; }
// ADR must not be read in these two states: it is either left from an ended instance or still 0.
bool waiting(const TWTCH& w) { return w.PSK == WTCH_GONE || w.PSK == WTCH_WAITING; }

std::string type_name(int32_t t) {
    return t >= 0 && t < static_cast<int32_t>(UDT.size()) ? UDT[t].NM : std::string();
}

std::string free_label(int32_t slot) { return "Watch " + std::to_string(slot + 1); }

void show_label(int32_t slot, const std::string& text) {
    if (slot < WTCHLABELS) VIEW().watch_label(slot, text);
}

// Globals of libraries have indexes below VLOCFIRST too, so each library's range is excluded. With
// GBLB 200 and GBLN 10, indexes 200 to 209 belong to that library.
bool is_main_global(int32_t v) {
    if (v < 1 || v >= VLOCFIRST) return false;
    for (int32_t d = 1; d <= DLLNB && d < static_cast<int32_t>(DLLDATA.size()); ++d) {
        if (v >= DLLDATA[d].GBLB && v < DLLDATA[d].GBLB + DLLDATA[d].GBLN) return false;
    }
    return true;
}

int32_t proc_named(const std::string& name) {
    for (int32_t p = 1; p <= PROCNB && p < static_cast<int32_t>(PROC.size()); ++p)
        if (PROC[p].NM == name) return p;
    return 0;
}

// The PROCR entry whose records hold `row`; main's range begins at 1, so the newest entry that
// starts at or before the row is the one.
int32_t owner_entry(int32_t row) {
    for (int32_t k = PROCRNB; k >= 1; --k) {
        if (k + 1 >= static_cast<int32_t>(PROCR.size())) continue;
        // An entry's range ends where the next one begins. With VR 1, 40 and 55 for entries 1 to
        // 3, row 45 belongs to entry 2. The entry after the newest must therefore hold the end of
        // the rows.
        if (PROCR[k].VR <= row && row < PROCR[k + 1].VR) return k;
    }
    return 0;
}

std::string library_name(uint32_t base) {
    for (int32_t d = 1; d <= DLLNB && d < static_cast<int32_t>(DLLDATA.size()); ++d)
        if (DLLDATA[d].BSE == base) return NAME_EXTRACT(DLLDATA[d].FNM);
    return std::string();
}

// A library's watch names its library in its label, before the first "/": it waits for that one.
bool same_library(const TWTCH& w, uint32_t base) {
    const std::string name = library_name(base);
    const size_t slash = w.LBL.find('/');
    if (name.empty() || slash == std::string::npos) return false;
    const size_t start = w.LBL.find_first_not_of(' ');
    // Leading blanks of the label are skipped: in "  my.dll/X < " the name runs from 2 to the
    // slash at 8, and these 6 characters must equal the library's name.
    return start < slash && w.LBL.compare(start, slash - start, name) == 0;
}

// The name part of a tree line: up to its first "/" (a kind such as "<Shared /"), else its "<".
std::string name_part(const std::string& text) {
    size_t cut = text.find('/');
    if (cut == std::string::npos) cut = text.find('<');
    return cut == std::string::npos ? text : text.substr(0, cut + 1);
}

std::string line_text(const TWTCH& w) {
    std::string text = VRR[w.IVR].TX;
    // The record has no usable text yet. A slot restored from a saved text still has its name in
    // the label: "  P/X <* Integer>=LOCAL NON-EXISTENT" gives "X <* Integer...", which name_part
    // cuts to "X <".
    if (text.empty() || text == "Not filled" || text == "Not yet filled") {
        const size_t slash = w.LBL.find('/');
        text = slash != std::string::npos ? w.LBL.substr(slash + 1) : VAR_SH1(w.IVR);
    }
    return name_part(text.substr(0, LINETEXTMAX));
}

// A positive VR is an index into VRB, a negative one the negated index of a field in CUDT.
bool record_is_array(const TVRR& r) {
    if (r.VR > 0 && r.VR <= VRBMAX) return VRB[r.VR].ARR != ARR_NONE;
    if (r.VR < 0 && r.VR >= -CUDTMAX) return CUDT[-r.VR].ARR != ARR_NONE;
    return false;
}

// The path from the watched record up to its variable (the watched item first).
void record_path(TWTCH& w) {
    w.VNB = 0;
    w.VAR = 0;
    int32_t row = w.IVR;
    while (row >= 1 && row <= VRRNB && w.VNB < WTCHPATHMAX) {
        const TVRR& r = VRR[row];
        const bool variable = r.VR > 0;
        if (!variable && r.VR < -CUDTMAX) break;
        ++w.VNB;
        w.VNM[w.VNB] = variable ? VRB[r.VR].NM : CUDT[-r.VR].NM;
        w.VTY[w.VNB] = type_name(variable ? VRB[r.VR].TYP : CUDT[-r.VR].TYP);
        // An array ends the path here, even below its variable, since names alone do not tell
        // which element was meant. VAR = 1 also keeps the watch out of the saved texts.
        if (record_is_array(r)) {
            w.VAR = 1;
            return;
        }
        if (variable) return;
        // The parent is the nearest earlier row with a lower level. For levels 0, 1, 1, 2 in rows
        // 1 to 4, the path from row 4 goes to row 3, skips row 2 and ends at row 1.
        int32_t parent = row - 1;
        while (parent >= 1 && VRR[parent].LVL >= r.LVL) --parent;
        row = parent;
    }
}

// The bytes are taken lowest first, so 78 56 34 12 gives 0x12345678. An unreadable address gives
// 0, which a caller can't tell from a stored 0.
uint32_t read_u32(uint32_t address) {
    uint8_t bytes[4] = {};
    if (!MEMCACHE_READ(address, bytes, 4)) return 0;
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Owner and label of a slot taken from a running variable.
void fill_owner(TWTCH& w, const std::string& text) {
    std::string owner;
    const int32_t v = VARFIND.PR;
    const int32_t k = is_main_global(v) ? 0 : owner_entry(w.IVR);
    if (k == 0) {
        w.PSK = WTCH_ALWAYS;
        w.IDX = proc_named("main");
        w.DLT = static_cast<int32_t>(w.ADR);
        owner = "main";
    } else {
        w.PSK = static_cast<int32_t>(PROCR[k].SK);
        w.IDX = static_cast<int32_t>(PROCR[k].IDX);
        // The offset in the owner's rows outlives the instance: PROC_WATCH adds it to the VR of
        // the next one.
        w.DLT = w.IVR - PROCR[k].VR;
        owner = w.IDX != 0 ? PROC[w.IDX].NM : library_name(PROCR[k].SK);
    }
    w.LBL = "  " + owner + "/" + text + " ";
    // A static outlives its procedure's instances, so PSK is overridden last and WATCH_OWNER_GONE
    // passes it by. IDX keeps naming the procedure.
    if (v >= 1 && v <= VRBMAX && VRB[v].MEM == MEM_STATIC) w.PSK = WTCH_ALWAYS;
}

}  // namespace

// A waiting slot counts as well, with the address it last had.
int32_t WATCH_SAME() {
    for (int32_t i = 0; i < WTCHMAX; ++i) {
        const TWTCH& w = WTCH[i];
        if (used(w) && w.ADR == VARFIND.AD && w.TYP == VARFIND.TY && w.PNT == VARFIND.PT) return i;
    }
    return -1;
}

void WATCH_ADD(int32_t mode, int32_t slot) {
    const bool fresh = slot == -1;
    if (fresh) {
        // When every slot is taken the call ends without a message, and WTCHNEW keeps its former
        // value.
        for (slot = 0; slot < WTCHMAX && used(WTCH[slot]); ++slot) {
        }
        if (slot == WTCHMAX) return;
        if (++WTCHCPT == 1) VIEW().menu_enable();
    }
    if (!valid(slot)) return;
    TWTCH& w = WTCH[slot];
    w.TYP = VARFIND.TY;
    w.PNT = VARFIND.PT;
    w.ADR = VARFIND.AD;
    w.ARR = 0;
    w.TAD = mode;
    if (VARFIND.IV == -1) {
        w.LBL = VARFIND.NM;
        w.PSK = WTCH_MEMORY;
        w.IVR = 0;
        w.VNB = 0;
        w.VAR = 0;
    } else {
        w.IVR = VARFIND.IV;
        const int32_t v = VARFIND.PR;
        // The descriptor's first word is its DATA, the base that WATCH_ARRAY compares later. If it
        // can't be read ARR stays 0, and the watch isn't moved with the array.
        if (v >= 1 && v <= VRBMAX && VRB[v].ARR == ARR_DYNAMIC) w.ARR = read_u32(VRR[w.IVR].INI);
        fill_owner(w, line_text(w));
        record_path(w);
    }
    // A refilled slot keeps its tree item, and its trace in OLD as well.
    if (fresh) w.TVL = VIEW().tree_add(Tree::WCH, 0, TREE_LAST, "To fill");
    WATCH_SH(slot);
    WTCHNEW = slot;
}

namespace {

void show_one(int32_t slot) {
    TWTCH& w = WTCH[slot];
    if (!used(w)) return;
    std::string line = w.LBL;
    std::string value;
    if (w.PSK == WTCH_GONE) {
        line += type_name(w.TYP) + (w.IDX != 0 ? ">=LOCAL NON-EXISTENT" : ">=Dll not loaded");
        // With no value to show, the label stands in for it. A traced watch thus logs one line
        // when its owner goes, and none while nothing changes.
        value = w.LBL;
    } else if (w.PSK == WTCH_WAITING) {
        value = w.LBL;
    } else {
        value = VAR_SH2(w.TYP, w.ADR, w.PNT, "");
        line += value;
    }
    if (!w.OLD.empty()) {
        // The comparison is between texts, so a change that the format doesn't show is not logged.
        // OLD then takes the new text, and each change is logged once.
        if (value != w.OLD) {
            DBG_PRT("Trace :" + line);
            w.OLD = value;
        }
        // The mark replaces the first character of this line only; LBL stays as it was.
        if (!line.empty()) line[0] = 'T';
    }
    if (w.TAD != 0) {
        // A watch waiting for its owner has no value to represent.
        const size_t equal = value.find('=');
        // VAR_ADD gets just the part after the first "=": "Integer>=5" would give "5".
        const std::string added =
            VAR_ADD(equal == std::string::npos ? value : value.substr(equal + 1), w.TYP, w.TAD);
        if (!added.empty()) line += " " + added;
    }
    show_label(slot, line);
    VIEW().tree_set_text(Tree::WCH, w.TVL, line);
}

}  // namespace

void WATCH_SH(int32_t slot) {
    if (slot == WTCHALL) {
        for (int32_t i = 0; i < WTCHMAX; ++i) show_one(i);
    } else if (valid(slot)) {
        show_one(slot);
    }
}

bool WATCH_TRACEABLE(int32_t slot) {
    if (!valid(slot)) return false;
    // Type 20 with PNT 0 is refused, while the same type with PNT 1 passes.
    return WTCH[slot].TYP < TRACE_TYPE_LIMIT || WTCH[slot].PNT != 0;
}

bool WATCH_TRACE_TOGGLE(int32_t slot) {
    if (slot == WTCHALL) {
        for (int32_t i = 0; i < WTCHMAX; ++i) {
            if (WTCH[i].OLD.empty()) continue;
            WTCH[i].OLD.clear();
            show_one(i);
        }
        return true;
    }
    // An unused or invalid slot also gives true, because false is kept for a type that can't be
    // traced.
    if (!valid(slot) || !used(WTCH[slot])) return true;
    TWTCH& w = WTCH[slot];
    if (!w.OLD.empty()) {
        w.OLD.clear();
    } else {
        if (!WATCH_TRACEABLE(slot)) return false;
        // The starting text must be the one show_one will compute for the same state; otherwise
        // starting a trace would log a change at once.
        w.OLD = waiting(w) ? w.LBL : VAR_SH2(w.TYP, w.ADR, w.PNT, "");
    }
    show_one(slot);
    return true;
}

namespace {

void delete_one(int32_t slot) {
    TWTCH& w = WTCH[slot];
    if (!used(w)) return;
    w.PSK = WTCH_FREE;
    w.OLD.clear();
    w.TAD = 0;
    // The count is lowered before the call, as WATCH_ADD raises it before its own, so the menu is
    // updated with the new count at both ends.
    if (--WTCHCPT == 0) VIEW().menu_enable();
    show_label(slot, free_label(slot));
    VIEW().tree_delete(Tree::WCH, w.TVL);
    w.TVL = 0;
}

}  // namespace

void WATCH_DEL(int32_t slot) {
    if (slot == WTCHALL) {
        for (int32_t i = 0; i < WTCHMAX; ++i) delete_one(i);
    } else if (valid(slot)) {
        delete_one(slot);
    }
}

void WATCH_EXCH(int32_t s, int32_t target) {
    if (!valid(s) || target < 0 || target >= WTCHLABELS || s == target) return;
    // TVL moves with the rest of the slot, so each watch keeps its line in the tree and only the
    // labels change hands.
    std::swap(WTCH[s], WTCH[target]);
    if (!used(WTCH[s])) {
        WATCH_SH(target);
        show_label(s, free_label(s));
    } else {
        WATCH_SH(s);
        WATCH_SH(target);
    }
}

// NOTE: the storage of a dynamic array runs from PTR for SIZE bytes; an element at PTR + SIZE or
// beyond (or below PTR) is no longer in it, whatever the array's lower bounds.
void WATCH_ARRAY() {
    for (int32_t i = 0; i < WTCHMAX; ++i) {
        TWTCH& w = WTCH[i];
        if (!used(w) || waiting(w) || w.ARR == 0) continue;
        if (w.IVR < 1 || w.IVR > VRRNB) continue;
        const uint32_t descriptor = VRR[w.IVR].INI;
        FBARRAY d;
        if (!FBARRAY_READ(descriptor, d)) continue;  // unreadable for now: the watch stays as it is
        if (d.DATA != w.ARR) {
            // The element keeps its distance from DATA: with ARR 0x5000 and ADR 0x5008, a new DATA
            // of 0x7000 gives 0x7008. Unsigned wraparound makes a move to a lower address work
            // too.
            w.ADR += d.DATA - w.ARR;
            w.ARR = d.DATA;
        }
        // PTR 0 means the array has no storage. ADR is compared with PTR before the subtraction,
        // which would otherwise wrap. With PTR 0x7000 and SIZE 8, address 0x7008 is already
        // outside.
        if (d.PTR == 0 || w.ADR < d.PTR || w.ADR - d.PTR >= d.SIZE) delete_one(i);
    }
}

void WATCH_REFRESH() {
    if (WTCHCPT == 0) return;
    WATCH_ARRAY();
    WATCH_SH(WTCHALL);
}

int32_t WATCH_SLOT_OF(TVHANDLE item) {
    // Slots can hold a TVL of 0, so a null item must not be looked up.
    if (item == 0) return -1;
    for (int32_t i = 0; i < WTCHMAX; ++i)
        if (used(WTCH[i]) && WTCH[i].TVL == item) return i;
    return -1;
}

int32_t WATCH_VARFIND(int32_t slot) {
    if (!valid(slot) || !used(WTCH[slot])) return -1;
    const TWTCH& w = WTCH[slot];
    if (waiting(w) || w.ADR == 0) return -1;
    VARFIND.NM = w.LBL.empty() ? w.LBL : w.LBL.substr(0, w.LBL.size() - 1);
    VARFIND.TY = w.TYP;
    VARFIND.PT = w.PNT;
    VARFIND.AD = w.ADR;
    VARFIND.TL = w.TVL;
    VARFIND.IV = w.IVR;
    return 0;
}

void PROC_WATCH(int32_t k) {
    if (WTCHCPT == 0 || k < 0 || k > PROCRNB) return;
    for (int32_t i = 0; i < WTCHMAX; ++i) {
        TWTCH& w = WTCH[i];
        if (!used(w) || w.IDX != static_cast<int32_t>(PROCR[k].IDX)) continue;
        // Globals of every library have IDX 0, so the library's name has to decide.
        if (w.IDX == 0 && !same_library(w, PROCR[k].SK)) continue;
        if (w.PSK == WTCH_GONE) {
            // With VR 40 and DLT 3 the variable is now row 43. This relies on an owner's rows
            // having the same order in each instance.
            const int32_t row = PROCR[k].VR + w.DLT;
            if (row < 1 || row > VRRNB) continue;
            w.ADR = VRR[row].AD;
            w.IVR = row;
            w.PSK = static_cast<int32_t>(PROCR[k].SK);
            show_one(i);
        } else if (w.PSK == WTCH_WAITING) {
            VAR_NAMES names;
            // A restored path is stored with the variable at 1 and the watched item last, and is
            // passed on in that order.
            for (int32_t j = 1; j <= w.VNB && j <= VARNAMESMAX; ++j) names[j] = w.VNM[j];
            const int32_t row = VAR_SEARCH(k, names, w.VNB, w.VAR);
            if (row < 1) {
                UI_MESSAGE("Proc watch", "Running var not found");
                continue;
            }
            // WATCH_ADD reads only VARFIND, so this must come first. It refills the same slot, and
            // record_path then stores the path in the other direction.
            VAR_FILL(row);
            WATCH_ADD(w.TAD, i);
        }
    }
}

void WATCH_OWNER_GONE(uint32_t sk) {
    for (int32_t i = 0; i < WTCHMAX; ++i) {
        // IDX, DLT and LBL are left in place, because PROC_WATCH needs them to find the variable
        // again. The named PSK values are excluded so that none is taken for a frame or base.
        TWTCH& w = WTCH[i];
        if (used(w) && !waiting(w) && w.PSK != WTCH_MEMORY && w.PSK != WTCH_ALWAYS &&
            static_cast<uint32_t>(w.PSK) == sk)
            w.PSK = WTCH_GONE;
    }
}

}  // namespace sextant
