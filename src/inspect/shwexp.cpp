// Building the show/expand trees and the index stepping of their roots. Every value is read
// through the stop cache, pointer levels only go down and record nesting is bounded, so broken
// data (unmapped pointers, cycles, absurd values) gives finite trees of readable markers.
// Window thread; SHWEXP_PROC_END where an instance ends, under the engine's lock.
#include "inspect/shwexp.h"

#include <algorithm>

#include "core/messages.h"
#include "engine/proc_tracking.h"
#include "engine/memory_cache.h"
#include "inspect/running_vars.h"
#include "inspect/value_format.h"
#include "inspect/var_select.h"

namespace sextant {

// Slots run from 1 to SHWEXPMAX, and slot 0 stays unused so that 0 can mean "no slot". A slot is
// free exactly when its BX is 0.
std::array<TSHWEXP, SHWEXPMAX + 1> SHWEXP{};
// Row 1 of a slot is the root of its tree and the lines below start at row 2; SHWEXP[i].NB is the
// last row in use, and rows past it may hold leftovers of an earlier tree.
std::vector<std::vector<TVRP>> VRP(SHWEXPMAX + 1, std::vector<TVRP>(VRPMAX + 1));
int32_t SHWEXPNB = 0;

const char* const SHWEXP_TITLE = "Show/expand : ";
const char* const SHWEXP_LIMIT_CAPTION = "Creating data for show/expand";
const char* const SHWEXP_LIMIT_TEXT = "Too much lines";

namespace {

ShwexpWindows* windows = nullptr;

// Records nest no deeper than this: only broken debug records describe deeper ones.
constexpr int32_t MAXNESTING = 64;

// Assembles the bytes lowest first, as the debuggee stores them: 78 56 34 12 gives 0x12345678.
uint32_t read_u32(uint32_t address) {
    uint8_t b[4] = {};
    MEMCACHE_READ(address, b, 4);
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

// The range test has to come before UDT is indexed, which is why the two predicates below call it
// ahead of reading EN.
bool valid_type(int32_t t) { return t >= 0 && t <= TYPESTORABLE; }
bool is_enum(int32_t t) { return t >= TYPE_FIRSTUSER && valid_type(t) && UDT[t].EN != 0; }
bool is_record(int32_t t) { return t > TYPE_LASTPREDEF && valid_type(t) && UDT[t].EN == 0; }
bool is_predefined(int32_t t) { return t >= 0 && t <= TYPE_LASTPREDEF; }
// The same four codes that SHWEXP_FOLLOWS leaves out: a line with one of them shows its value but
// gets no children.
bool not_followed(int32_t pt) { return pt == 200 || pt == 201 || pt == 220 || pt == 221; }

// One window being built: its lines and the limit.
struct Builder {
    int32_t i;
    ShwexpTree& tree;
    bool full = false;
    // Counts the records open around the current one, not the pointer levels; det raises and
    // lowers it in pairs.
    int32_t depth = 0;

    // A new line under `parent`; 0 once the window holds its 5000 lines.
    TVHANDLE add(TVHANDLE parent, const std::string& text, const TVRP& line, bool predefined) {
        if (full) return 0;
        int32_t& nb = SHWEXP[i].NB;
        if (nb >= VRPMAX) {
            // Latched so that the message appears once per build: later calls return 0 at the top,
            // and the loops in det stop on it.
            full = true;
            UI_MESSAGE(SHWEXP_LIMIT_CAPTION, predefined ? "To much lines" : SHWEXP_LIMIT_TEXT);
            return 0;
        }
        // NB is raised before use, so the first line below the root takes row 2.
        TVRP& v = VRP[i][++nb];
        v = line;
        // Only the root is tied to a running variable, so SHWEXP_PROC_END has a single IV per
        // window to adjust.
        v.IV = -1;
        v.TL = tree.add(parent, text);
        return v.TL;
    }

    void det(uint32_t address, int32_t type, TVHANDLE parent, int32_t pt);
    void component(const TCUDT& c, uint32_t address, TVHANDLE parent);
};

std::string dims_text(const TARR& a) {
    std::string text = " [ ";
    const uint32_t dims = std::min<uint32_t>(a.DM, a.NLU.size());
    for (uint32_t d = 0; d < dims; ++d)
        text += std::to_string(a.NLU[d].LB) + "-" + std::to_string(a.NLU[d].UB) + " ";
    return text + "] ";
}

// Adds the line of one field, then goes below it for a nested record or a pointer that may be
// followed. `address` is the start of the enclosing record, so a field with OFS 8 in a record at
// 1000 is read at 1008.
void Builder::component(const TCUDT& c, uint32_t address, TVHANDLE parent) {
    std::string text = c.NM + " ";
    uint32_t value = address + c.OFS;
    if (c.ARR == ARR_DYNAMIC) {
        text += " [Dynamic array can't display value]";
        // A zero address keeps the line in the tree but ends the descent after it is added, as the
        // elements are not inside the record.
        value = 0;
    } else if (c.ARR >= 1 && c.ARR <= ARRMAX) {
        text += dims_text(ARR[c.ARR]);
    }
    const bool bitfield = c.TYP == TYPE_BITFIELD;
    if (bitfield)
        text += VAR_BITFIELD(c, value, std::to_string(c.OFS) + " / ");
    else
        text += "<" + VAR_SH2(c.TYP, value, c.PT, std::to_string(c.OFS) + " / ");
    TVRP line;
    line.NM = c.NM;
    line.TY = c.TYP;
    line.PT = c.PT;
    line.AD = value;
    const TVHANDLE item = add(parent, text, line, false);
    if (item == 0 || bitfield || value == 0 || not_followed(c.PT)) return;
    if (c.PT > 0) {
        // A pointer to a record inside a record is shown, not followed: a list stays finite.
        const bool followed = c.PT > PT_SUB || is_predefined(c.TYP) || is_enum(c.TYP);
        if (!followed) return;
        // The field holds a pointer: its content becomes the new address and one level is used up,
        // so an Integer pointer field with PT 1 gets one child showing the Integer.
        det(read_u32(value), c.TYP, item, c.PT - 1);
    } else if (is_record(c.TYP)) {
        det(value, c.TYP, item, 0);
    } else {
        return;
    }
    // Expanding comes last, once the children exist; a field without any returns earlier.
    tree.expand(item);
}

// Adds what lies at `address`: a pointer gets a line and recurses, a simple value gets one line, a
// record gets no line of its own but one per field. With pt 2 on an Integer, this gives the
// pointer, the pointer it leads to and the Integer, three lines each under the previous one.
void Builder::det(uint32_t address, int32_t type, TVHANDLE parent, int32_t pt) {
    if (full) return;
    if (SHWEXP_FOLLOWS(pt)) {
        // The pointer held at `address`, then what it points at, one level less.
        TVRP line;
        line.TY = type;
        line.PT = pt;
        line.AD = address;
        // Read before add raises NB: the last row is still the parent's, so the name passes down
        // the whole pointer chain.
        line.NM = VRP[i][SHWEXP[i].NB].NM;
        const TVHANDLE item = add(parent, VAR_SH2(type, address, pt, ""), line, false);
        if (item == 0) return;
        // A null pointer is not read; the remaining levels are still listed with address 0, and
        // the chain ends because pt falls at each step.
        det(address != 0 ? read_u32(address) : 0, type, item, pt - 1);
        tree.expand(item);
        return;
    }
    if (is_predefined(type) || is_enum(type) || !valid_type(type)) {
        TVRP line;
        line.TY = type;
        // Codes 201 and 221 are kept for the formatting; every other code arriving here is
        // formatted as a plain value.
        line.PT = pt == 201 || pt == 221 ? pt : 0;
        line.AD = address;
        line.NM = VRP[i][SHWEXP[i].NB].NM;
        add(parent, VAR_SH2(type, address, line.PT, ""), line, true);
        return;
    }
    // A record type that contains itself would recurse without end; the depth stops that, while
    // the line limit bounds the width.
    if (depth >= MAXNESTING) return;
    ++depth;
    // The field range comes from debug records, so it is cut to the part of CUDT that is filled.
    const int32_t last = std::min(UDT[type].UB, std::min(CUDTNB, CUDTMAX));
    for (int32_t j = std::max(UDT[type].LB, 1); j <= last && !full; ++j) component(CUDT[j], address, parent);
    --depth;
}

// Null for anything but a live record, including the -1 of a root that has no running variable.
TVRR* running(int32_t iv) { return iv >= 1 && iv <= VRRNB ? &VRR[iv] : nullptr; }

// The description of a running variable or field: its array link and type.
struct Described {
    int32_t ARR = 0;
    int32_t TYP = 0;
    int32_t PT = 0;
    uint8_t MEM = 0;
    bool OK = false;
};
// The sign of VR picks the table: positive for a variable in VRB, negative for a field in CUDT. A
// field has no storage kind of its own, so MEM is 0 and SHWEXP_OPENED takes it from the enclosing
// variable.
Described describe(const TVRR& r) {
    if (r.VR > 0 && r.VR <= VRBMAX) return {VRB[r.VR].ARR, VRB[r.VR].TYP, VRB[r.VR].PT, VRB[r.VR].MEM, true};
    if (r.VR < 0 && r.VR >= -CUDTMAX) return {CUDT[-r.VR].ARR, CUDT[-r.VR].TYP, CUDT[-r.VR].PT, 0, true};
    return {};
}

// A pointer takes 4 bytes whatever it points at. An invalid type gives 0, which makes an index
// step leave the address where it is.
int32_t element_size(int32_t t, int32_t pt) {
    if (pt != 0) return 4;
    return valid_type(t) ? std::max(UDT[t].LG, 0) : 0;
}

// Bounds of the last dimension: of the descriptor at `ini` for a dynamic array (false when it has
// no storage or is broken), else of the last NLU entry.
bool last_bounds(int32_t arr, uint32_t ini, int32_t& lb, int32_t& ub, uint32_t& ptr, int32_t& dim) {
    if (arr == ARR_DYNAMIC) {
        FBARRAY d;
        if (!FBARRAY_READ(ini, d) || d.PTR == 0) return false;
        dim = static_cast<int32_t>(d.DIMENSIONS) - 1;
        lb = d.DIMTB[dim].LBOUND;
        ub = d.DIMTB[dim].UBOUND;
        ptr = d.PTR;
        return true;
    }
    if (arr < 1 || arr > ARRMAX || ARR[arr].DM == 0) return false;
    // An array with more dimensions than NLU can describe is stepped along the last one described.
    dim = static_cast<int32_t>(std::min<uint32_t>(ARR[arr].DM, ARR[arr].NLU.size())) - 1;
    lb = ARR[arr].NLU[dim].LB;
    ub = ARR[arr].NLU[dim].UB;
    ptr = 0;
    return true;
}

}  // namespace

void SHWEXP_SET_WINDOWS(ShwexpWindows* w) { windows = w; }

// Counting down from a followed code ends at a code that is not followed: 203 goes to 202, then
// stops at 201, and 2 goes to 1, then 0.
bool SHWEXP_FOLLOWS(int32_t pt) { return (pt >= 1 && pt <= 199) || (pt >= 202 && pt <= 219) || pt > 221; }

// Rebuilds the whole tree of slot i from its root, whose row and NB must be set before the Builder
// runs, since det takes the parent's name from row NB. False means a bad slot or a tree cut at the
// line limit; the lines made until then stay. A simple value is complete with its root alone.
bool SHWEXP_INI(int32_t i, ShwexpTree& tree, const std::string& name, uint32_t address, int32_t type,
                int32_t pt, int32_t iv) {
    if (i < 1 || i > SHWEXPMAX) return false;
    tree.clear();
    TSHWEXP& w = SHWEXP[i];
    w.NB = 1;
    TVRP& root = VRP[i][1];
    root = TVRP();
    root.NM = name;
    root.TY = type;
    root.PT = pt;
    root.AD = address;
    root.IV = iv;
    root.TL = tree.add(0, "--> " + name + " <" + VAR_SH2(type, address, pt, ""));
    Builder b{i, tree};
    if (SHWEXP_FOLLOWS(pt)) {
        b.det(address != 0 ? read_u32(address) : 0, type, root.TL, pt - 1);
    } else if (pt == 0 && is_record(type)) {
        b.det(address, type, root.TL, 0);
    } else {
        return true;
    }
    tree.expand(root.TL);
    return !b.full;
}

// Entries with IDX 0 hold globals, not a procedure instance, so their lines are passed over.
int32_t SHWEXP_INSTANCE(TVHANDLE item) {
    if (item == 0) return 0;
    for (int32_t k = 1; k <= PROCRNB; ++k)
        if (PROCR[k].IDX != 0 && PROCR[k].TV == item) return k;
    return 0;
}

// Each entry owns the records from its VR up to the next entry's VR, so the last one depends on
// the end marker behind it. An entry that starts at the same record as its successor has an empty
// range and is passed over.
int32_t SHWEXP_PROCR_OF(int32_t row) {
    for (int32_t k = 0; k <= PROCRNB && k + 1 < static_cast<int32_t>(PROCR.size()); ++k)
        if (row >= PROCR[k].VR && row < PROCR[k + 1].VR) return k;
    return 0;
}

// Leaves the description of the return value in VARFIND for the window to be opened; on false
// VARFIND is untouched. The address is worked out from the frame base SK and the return type.
bool SHWEXP_RETVAL(int32_t k) {
    if (k < 1 || k > PROCRNB) return false;
    const uint32_t p = PROCR[k].IDX;
    if (p < 1 || p > static_cast<uint32_t>(std::min(PROCNB, PROCMAX))) return false;
    const TPROC& proc = PROC[p];
    if (proc.RV == TYPE_VOID && proc.PT == 0) {
        UI_MESSAGE("Return value", "Select a function not a sub !!");
        return false;
    }
    const uint32_t sk = PROCR[k].SK;
    int32_t pt = proc.PT;
    uint32_t address;
    if (proc.RVADR != 0) {
        address = proc.RV > TYPE_LASTPREDEF ? sk + 8 : sk + static_cast<uint32_t>(proc.RVADR);
        if (proc.RV == TYPE_STRING) pt = std::max(pt - 1, 0);
    } else if (pt != 0) {
        address = sk - 4;
    } else if (proc.RV == TYPE_STRING) {
        address = sk - 12;
    } else if (proc.RV > TYPE_LASTPREDEF) {
        address = sk + 8;
        // The slot holds the address of the record, not the record, so one pointer level is added
        // for SHWEXP_INI to follow.
        pt = 1;
    } else {
        // The value ends just below the frame base: 8 bytes start at sk - 8, 4 bytes or fewer at
        // sk - 4.
        address = element_size(proc.RV, 0) > 4 ? sk - 8 : sk - 4;
    }
    VARFIND = TVARFIND();
    VARFIND.NM = "Proc=" + proc.NM + " Return value address=" + std::to_string(address);
    VARFIND.TY = proc.RV;
    VARFIND.AD = address;
    VARFIND.PT = pt;
    // No running record stands behind this value, so SHWEXP_OPENED gives the window no index
    // stepping.
    VARFIND.IV = -1;
    return true;
}

int32_t SHWEXP_FREESLOT() {
    for (int32_t i = 1; i <= SHWEXPMAX; ++i)
        if (SHWEXP[i].BX == 0) return i;
    return 0;
}

// Ties a new window to its slot and takes the index state from the variable in VARFIND, which must
// still describe it. The slot is wiped first, NB included, so SHWEXP_INI has to come after this
// call.
void SHWEXP_OPENED(int32_t i, OSHANDLE box, OSHANDLE tree) {
    if (i < 1 || i > SHWEXPMAX) return;
    TSHWEXP& w = SHWEXP[i];
    w = TSHWEXP();
    w.BX = box;
    w.TV = tree;
    ++SHWEXPNB;
    const TVRR* r = VARFIND.IV > 0 ? running(VARFIND.IV) : nullptr;
    if (r == nullptr) return;
    const Described d = describe(*r);
    if (!d.OK) return;
    w.PROCR = SHWEXP_PROCR_OF(VARFIND.IV);
    w.MEM = d.MEM;
    if (r->VR < 0) {
        const int32_t top = VAR_PARENT_ROW(VARFIND.IV);
        if (top != 0 && VRR[top].VR > 0) w.MEM = VRB[VRR[top].VR].MEM;
    }
    w.PARENT = VARFIND.PR;
    if (d.ARR == ARR_NONE) return;
    int32_t lb = 0, ub = 0, dim = 0;
    uint32_t ptr = 0;
    const bool known = last_bounds(d.ARR, r->INI, lb, ub, ptr, dim);
    if (d.ARR == ARR_DYNAMIC) {
        // The descriptor's address and the storage it points at now are kept so that
        // SHWEXP_CHECKARR can notice a redim. Without storage ARRADR is 0 and that check does
        // nothing.
        w.ARRINI = r->INI;
        w.ARRADR = ptr;
    }
    w.INDEXED = true;
    if (known) {
        w.MINIDX = lb;
        w.MAXIDX = ub;
    }
    // IX covers fewer dimensions than a descriptor may have: past its end, the window starts at
    // the lower bound.
    w.CURIDX = dim >= 0 && dim < static_cast<int32_t>(r->IX.size()) ? r->IX[dim] : lb;
}

// The BX test makes a second call for the same slot harmless, so SHWEXPNB is lowered once per
// window.
void SHWEXP_CLOSED(int32_t i) {
    if (i < 1 || i > SHWEXPMAX || SHWEXP[i].BX == 0) return;
    SHWEXP[i] = TSHWEXP();
    SHWEXPNB = std::max(SHWEXPNB - 1, 0);
}

// Moves the root along the last dimension, whose elements are adjacent in memory. Only the address
// and CURIDX change; on MOVED the tree still shows the old element until it is built again.
ShwexpMove SHWEXP_SETINDEX(int32_t i, int32_t value) {
    if (i < 1 || i > SHWEXPMAX) return ShwexpMove::NONE;
    TSHWEXP& w = SHWEXP[i];
    TVRP& root = VRP[i][1];
    if (root.PT != 0) {
        UI_MESSAGE("Move", "Not possible with pointer\rSelect (new shw/exp) the pointed value");
        return ShwexpMove::REFUSED;
    }
    if (!w.INDEXED || value < w.MINIDX || value > w.MAXIDX || value == w.CURIDX) return ShwexpMove::NONE;
    // The difference is taken in 64 bits because two int32 indexes may lie further apart than
    // int32 holds. From index 3 to 7 with 4-byte elements the address grows by 16; from 3 to 1 it
    // wraps round to 8 less.
    const int64_t step = int64_t{value} - w.CURIDX;
    root.AD = static_cast<uint32_t>(root.AD + static_cast<uint32_t>(step * element_size(root.TY, 0)));
    w.CURIDX = value;
    return ShwexpMove::MOVED;
}

ShwexpMove SHWEXP_MOVE(int32_t i, int32_t delta) {
    if (i < 1 || i > SHWEXPMAX) return ShwexpMove::NONE;
    // Clamped so that a step past the int32 range does not wrap to a valid index; the bounds are
    // then checked by SHWEXP_SETINDEX.
    return SHWEXP_SETINDEX(i, static_cast<int32_t>(std::clamp<int64_t>(int64_t{SHWEXP[i].CURIDX} + delta,
                                                                       INT32_MIN, INT32_MAX)));
}

// Compares the descriptor with what the window remembers. 0 means nothing to do, -2 that the
// storage is the same but the bounds or index were updated, -1 that the storage changed and
// VARFIND now describes a replacement window.
int32_t SHWEXP_CHECKARR(int32_t i) {
    if (i < 1 || i > SHWEXPMAX) return 0;
    TSHWEXP& w = SHWEXP[i];
    if (w.ARRADR == 0) return 0;
    FBARRAY d;
    const bool readable = FBARRAY_READ(w.ARRINI, d);
    TVRP& root = VRP[i][1];
    if (readable && d.PTR == w.ARRADR) {
        const int32_t dim = static_cast<int32_t>(d.DIMENSIONS) - 1;
        const int32_t lb = d.DIMTB[dim].LBOUND, ub = d.DIMTB[dim].UBOUND;
        // The inner max keeps the clamp range valid when the upper bound is below the lower. If
        // bounds 0-9 shrink to 0-5 with index 8 shown, the index becomes 5 and a root of 4-byte
        // elements moves back 12 bytes.
        const int32_t cur = std::clamp(w.CURIDX, lb, std::max(lb, ub));
        if (lb == w.MINIDX && ub == w.MAXIDX && cur == w.CURIDX) return 0;
        const int64_t step = int64_t{cur} - w.CURIDX;
        root.AD = static_cast<uint32_t>(root.AD + static_cast<uint32_t>(step * element_size(root.TY, 0)));
        w.MINIDX = lb;
        w.MAXIDX = ub;
        w.CURIDX = cur;
        UI_MESSAGE("Redim has been executed", "Updating min/max indexes and eventually current");
        return -2;
    }
    // Reallocated (or gone): a new window on the running variable's element as it is now.
    VARFIND = TVARFIND();
    VARFIND.NM = root.NM;
    VARFIND.TY = root.TY;
    VARFIND.PT = root.PT;
    VARFIND.PR = w.PARENT;
    VARFIND.IV = root.IV;
    const TVRR* r = running(root.IV);
    // The matching INI shows that the record still stands for the same descriptor, so its selected
    // element can be used.
    if (r != nullptr && r->INI == w.ARRINI) {
        // Called for its effect on the record: it recomputes AD, which is read next, and the text
        // is dropped.
        VAR_SH1(root.IV);
        VARFIND.AD = r->AD;
    } else {
        // Without a usable record the window falls back to the start of the array's storage, or to
        // 0, and loses its link.
        VARFIND.AD = readable ? d.PTR : 0;
        VARFIND.IV = -1;
    }
    UI_MESSAGE("Redim has been executed", "Updating all by a new window");
    return -1;
}

// Has to run before the records are removed, as VAR_DEL does, because `first` and `count` refer to
// the table as it was.
void SHWEXP_PROC_END(int32_t k, int32_t first, int32_t count) {
    for (int32_t i = 1; i <= SHWEXPMAX; ++i) {
        TSHWEXP& w = SHWEXP[i];
        if (w.BX == 0) continue;
        TVRP& root = VRP[i][1];
        // A static variable outlives the instance, so its window stays open, and entry 0 never
        // closes one.
        if (w.PROCR == k && w.MEM != MEM_STATIC && k != 0) {
            if (windows) windows->close(i);
            SHWEXP_CLOSED(i);
            continue;
        }
        // The records and instances above the ended ones move down.
        if (root.IV >= first + count)
            root.IV -= count;
        else if (root.IV >= first)
            root.IV = -1;
        if (w.PROCR > k) --w.PROCR;
    }
}

// Only the slots are reset: the windows are not asked to close, and the rows in VRP are
// overwritten by the next build.
void SHWEXP_RESET() {
    for (int32_t i = 1; i <= SHWEXPMAX; ++i) SHWEXP[i] = TSHWEXP();
    SHWEXPNB = 0;
}

}  // namespace sextant
