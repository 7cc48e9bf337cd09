// Creation and removal of the running-variable records: each variable with its address in the
// debuggee, then its fields depth first. Debug thread (procedure entries and image loads), while
// the debuggee is stopped.
#include "inspect/running_vars.h"

#include <algorithm>
#include <cstring>

#include "core/view.h"
#include "engine/memory_cache.h"
#include "inspect/array_tracking.h"

namespace sextant {

std::vector<TVRR> VRR(VRRMAX + 1);
int32_t VRRNB = 0;
VAR_TRACKS VRRTRACK{};

const char* const VRR_LIMIT_TEXT = "Too many running variables/fields, limit=200000";

namespace {

// Records do not nest deeper than this: debug records that describe a deeper nesting are cut here.
constexpr int32_t MAXLEVEL = 64;

const char* const NOT_FILLED = "Not filled";
const char* const NOT_YET_FILLED = "Not yet filled";

uint32_t read_u32(uint32_t address) {
    uint8_t bytes[4] = {};
    MEMCACHE_READ(address, bytes, 4);
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// A descriptor in a new frame may hold anything: its PTR is cleared so it reads as unallocated
// until the procedure dimensions the array.
void clear_descriptor_ptr(uint32_t descriptor) {
    const uint8_t zeros[4] = {};
    MEMCACHE().write(descriptor + FBARRAY::OFS_PTR, zeros, sizeof zeros);
}

bool in_frame(uint8_t mem) { return mem == MEM_LOCAL || mem == MEM_BYVAL; }

// The next record, cleared: a reused record keeps nothing of its former variable (a stale ARRID
// would bind it to the tracked index variables). The table never moves, so the reference stays.
TVRR& new_record() {
    if (VRRNB >= VRRMAX) HARD_CLOSING(VRR_LIMIT_TEXT);
    TVRR& r = VRR[++VRRNB];
    r = TVRR();
    return r;
}

const TARR* fixed_bounds(int32_t link) { return link >= 1 && link <= ARRMAX ? &ARR[link] : nullptr; }

void lower_bounds(const TARR& a, VAR_INDEXES& ix) {
    for (size_t d = 0; d < ix.size(); ++d) ix[d] = a.NLU[d].LB;
}

// The chain of record types being expanded, outermost first: a type met again on its own chain
// would contain itself, which only broken debug records describe.
struct Chain {
    int32_t types[MAXLEVEL + 1];
    int32_t size = 0;
    bool holds(int32_t t) const { return std::find(types, types + size, t) != types + size; }
};

void fields(int32_t t, uint32_t base, TVHANDLE parent, uint32_t ofs, uint8_t mem, bool entry, Chain& chain);

// Expands a record type below `parent` unless that would nest too deep or repeat a type.
void expand(int32_t t, uint32_t base, TVHANDLE parent, uint32_t ofs, uint8_t mem, bool entry, Chain& chain) {
    if (chain.size >= MAXLEVEL || chain.holds(t)) return;
    chain.types[chain.size++] = t;
    fields(t, base, parent, ofs, mem, entry, chain);
    --chain.size;
}

void fields(int32_t t, uint32_t base, TVHANDLE parent, uint32_t ofs, uint8_t mem, bool entry, Chain& chain) {
    const int32_t first = std::max(UDT[t].LB, 1);
    const int32_t last = std::min(UDT[t].UB, std::min(CUDTNB, CUDTMAX));
    for (int32_t j = first; j <= last; ++j) {
        const TCUDT& c = CUDT[j];
        TVRR& r = new_record();
        r.VR = -j;
        r.LVL = chain.size;
        uint32_t o = ofs + c.OFS;
        r.GOFS = o;
        if (base != 0) r.AD = r.INI = base + o;
        uint32_t b = base;
        if (c.ARR == ARR_DYNAMIC) {
            r.INI = r.AD;
            if (entry && in_frame(mem) && r.INI != 0) clear_descriptor_ptr(r.INI);
            r.AD = 0;
            b = 0;  // the elements live elsewhere: their fields start from the element shown
            o = 0;
        } else if (const TARR* a = fixed_bounds(c.ARR)) {
            lower_bounds(*a, r.IX);
        }
        r.TV = VIEW().tree_add(Tree::VAR, parent, TREE_LAST, NOT_YET_FILLED);
        r.TX = NOT_YET_FILLED;
        if (VAR_ISRECORD(c.TYP, c.PT)) expand(c.TYP, b, r.TV, o, mem, entry, chain);
    }
}

// Where the variable's own value lies, before arrays and references are looked at.
uint32_t variable_address(const TVRB& v, uint32_t sk) {
    if (v.MEM == MEM_SHARED || v.MEM == MEM_STATIC || v.MEM == MEM_COMMON)
        return static_cast<uint32_t>(v.ADR);
    return sk + static_cast<uint32_t>(v.ADR);
}

void create_variable(int32_t i, uint32_t sk, TVHANDLE parent, bool entry) {
    const TVRB& v = VRB[i];
    uint32_t a = variable_address(v, sk);
    TVRR& r = new_record();
    r.VR = i;
    r.AD = a;
    const bool dynamic = v.ARR == ARR_DYNAMIC;
    const TARR* bounds = fixed_bounds(v.ARR);
    if (dynamic) {
        r.INI = a;
        r.AD = 0;  // no element selected yet
        if (v.MEM != MEM_BYREF) {
            if (entry && in_frame(v.MEM)) clear_descriptor_ptr(r.INI);
        }
    } else if (bounds != nullptr) {
        r.INI = a;
        lower_bounds(*bounds, r.IX);
    }
    if (v.MEM == MEM_BYREF) {
        r.INI = a;  // the frame slot
        a = read_u32(a);
        if (dynamic) {
            r.INI = a;  // the caller's descriptor, never written
        } else {
            r.AD = a;
            if (bounds != nullptr) r.INI = a;  // the elements are counted from the referenced array
        }
    }
    // The fields of a dynamic array's elements follow the element shown, computed at each refresh.
    const uint32_t field_base = dynamic ? 0 : a;
    r.TV = VIEW().tree_add(Tree::VAR, parent, TREE_LAST, NOT_FILLED);
    r.TX = NOT_FILLED;
    if (VAR_ISRECORD(v.TYP, v.PT)) {
        Chain chain;
        expand(v.TYP, field_base, r.TV, 0, v.MEM, entry, chain);
    }
}

}  // namespace

bool VAR_ISRECORD(int32_t t, int32_t pt) {
    return static_cast<uint8_t>(pt) == 0 && t > TYPE_LASTPREDEF && t <= TYPESTORABLE && UDT[t].EN == 0;
}

bool FBARRAY_READ(uint32_t address, FBARRAY& out) {
    out = FBARRAY();
    uint8_t head[FBARRAY::OFS_DIMTB] = {};
    if (address == 0 || !MEMCACHE_READ(address, head, sizeof head)) return false;
    auto field = [](const uint8_t* p) {
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    };
    FBARRAY a;
    a.DATA = field(head + FBARRAY::OFS_DATA);
    a.PTR = field(head + FBARRAY::OFS_PTR);
    a.SIZE = field(head + FBARRAY::OFS_SIZE);
    a.ELEMENT_LEN = field(head + FBARRAY::OFS_ELEMENT_LEN);
    a.DIMENSIONS = field(head + FBARRAY::OFS_DIMENSIONS);
    if (a.DIMENSIONS == 0 || a.DIMENSIONS > FBARRAY::MAXDIMENSIONS) return false;
    uint8_t table[FBARRAY::MAXDIMENSIONS * FBARRAY::DIMSIZE] = {};
    if (!MEMCACHE_READ(address + FBARRAY::OFS_DIMTB, table, a.DIMENSIONS * FBARRAY::DIMSIZE)) return false;
    for (uint32_t d = 0; d < a.DIMENSIONS; ++d) {
        const uint8_t* p = table + d * FBARRAY::DIMSIZE;
        a.DIMTB[d].ELEMENTS = field(p + FBARRAY_DIM::OFS_ELEMENTS);
        a.DIMTB[d].LBOUND = static_cast<int32_t>(field(p + FBARRAY_DIM::OFS_LBOUND));
        a.DIMTB[d].UBOUND = static_cast<int32_t>(field(p + FBARRAY_DIM::OFS_UBOUND));
    }
    out = a;
    return true;
}

void VAR_CREATE(uint32_t sk, TVHANDLE parent, int32_t first, int32_t last, bool entry) {
    first = std::max(first, 1);
    last = std::min(last, VRBMAX);
    for (int32_t i = first; i <= last; ++i) create_variable(i, sk, parent, entry);
}

void VAR_INIUDT(int32_t t, uint32_t base, TVHANDLE parent, uint32_t ofs, uint8_t mem, bool entry) {
    if (!VAR_ISRECORD(t, 0)) return;
    // The records go below the record whose line is `parent`; nesting continues from its level.
    int32_t level = 1;
    for (int32_t i = VRRNB; i >= 1; --i) {
        if (VRR[i].TV == parent) {
            level = VRR[i].LVL + 1;
            break;
        }
    }
    Chain chain;
    chain.size = std::clamp(level - 1, 0, MAXLEVEL - 1);  // the outer types are not known here
    std::fill(chain.types, chain.types + chain.size, 0);
    expand(t, base, parent, ofs, mem, entry, chain);
}

void VAR_REMOVE(int32_t first, int32_t count) {
    if (first < 1 || count <= 0 || first > VRRNB) return;
    count = std::min(count, VRRNB - first + 1);
    std::move(VRR.begin() + first + count, VRR.begin() + VRRNB + 1, VRR.begin() + first);
    VRRNB -= count;
}

void VAR_RESET() {
    VRRNB = 0;
    ARRAY_TRACKING_REMOVE();
    VRRTRACK = VAR_TRACKS{};
}

}  // namespace sextant
