// The index boxes' data: climbing from the selection to its array, the element addresses in the
// debuggee's 32-bit arithmetic (absurd bounds give unreadable addresses, never an overflow here),
// and lists of at most 100 rows and 99 cells however large the array claims to be. Window thread.
#include "inspect/index_box.h"

#include <algorithm>

#include "core/messages.h"
#include "engine/memory_cache.h"
#include "inspect/running_vars.h"

namespace sextant {

// Holds the box slots and does the array arithmetic behind them. INDEX_CLIMB fills a slot with the
// array's bounds, element size and type, and INDEX_START then makes it ready for listing;
// INDEX_ADDRESS relies on both having run in that order. INDEX_LIST combines that address with the
// row and column dimensions and lets INDEX_UPDATE format the cells. INDEX_NEXT and INDEX_STEP
// change the caller's indexes and leave the slot alone. A slot names its array by position in VRR,
// so INDEX_PROC_END must renumber it when records go.
std::array<TINDEXBOX, INDEXBOXMAX + 1> INDEXBOX{};

namespace {

constexpr int32_t CELLSMAX = 99;
const char* const CAPTION = "Index selection";

bool valid_type(int32_t t) { return t >= 0 && t <= TYPESTORABLE; }

struct Description {
    int32_t TYP = 0;
    int32_t PT = 0;
    int32_t ARR = 0;
};

// The sign of VR picks the table: positive for a variable in VRB, negative for a field in CUDT. An
// index outside both ranges yields zeros instead of a table read.
Description describe(int32_t row) {
    const int32_t vr = VRR[row].VR;
    if (vr > 0 && vr <= VRBMAX) return {VRB[vr].TYP, VRB[vr].PT, VRB[vr].ARR};
    if (vr < 0 && vr >= -CUDTMAX) return {CUDT[-vr].TYP, CUDT[-vr].PT, CUDT[-vr].ARR};
    return {};
}

// The array's dimensions and bounds; false after the message when it has none.
bool array_bounds(TINDEXBOX& b, int32_t row, const Description& d) {
    b.ARRLINK = d.ARR;
    if (d.ARR == ARR_DYNAMIC) {
        FBARRAY a;
        // For a dynamic array INI is the address of the descriptor, not of the elements. An
        // unreadable descriptor and one without storage get the same message.
        if (!FBARRAY_READ(VRR[row].INI, a) || a.PTR == 0) {
            UI_MESSAGE(CAPTION, "Dynamic array not yet defined. Try later");
            return false;
        }
        b.NBDIM = std::min<int32_t>(static_cast<int32_t>(a.DIMENSIONS), INDEXDIMMAX);
        for (int32_t k = 0; k < b.NBDIM; ++k) {
            b.VLBOUND[k] = a.DIMTB[k].LBOUND;
            b.VUBOUND[k] = a.DIMTB[k].UBOUND;
        }
        return true;
    }
    if (d.ARR >= 1 && d.ARR <= ARRMAX && ARR[d.ARR].DM > 0) {
        b.NBDIM = std::min<int32_t>(static_cast<int32_t>(ARR[d.ARR].DM), INDEXDIMMAX);
        for (int32_t k = 0; k < b.NBDIM; ++k) {
            b.VLBOUND[k] = ARR[d.ARR].NLU[k].LB;
            b.VUBOUND[k] = ARR[d.ARR].NLU[k].UB;
        }
        return true;
    }
    UI_MESSAGE(CAPTION, "Not an array, Select an other variable");
    return false;
}

void size_and_type(TINDEXBOX& b, const Description& d) {
    // A pointer element takes 4 bytes and is listed as type 1, whatever it points to.
    if (d.PT != 0) {
        b.SIZE = 4;
        b.TYP = 1;
    } else {
        b.SIZE = valid_type(d.TYP) ? std::max(UDT[d.TYP].LG, 0) : 0;
        b.TYP = d.TYP;
    }
}

// The record one level up from VRR(row): the record whose fields include it.
int32_t parent_row(int32_t row) {
    // Children follow their parent in VRR, so the nearest earlier row with a smaller level is the
    // parent. With levels 0, 1, 2, 2 in rows 1 to 4, row 4 passes row 3 and gives row 2. Rows
    // start at 1, which leaves 0 free for "none".
    for (int32_t i = row - 1; i >= 1; --i)
        if (VRR[i].LVL < VRR[row].LVL) return i;
    return 0;
}

int32_t type_length(int32_t t) { return valid_type(t) ? std::max(UDT[t].LG, 0) : 0; }

}  // namespace

int32_t INDEX_SLOT() {
    for (int32_t k = INDEXBOXMAX; k >= 0; --k)
        if (INDEXBOX[k].HINDEXBX == 0) return k;
    return -1;
}

bool INDEX_CLIMB(int32_t k, int32_t r) {
    TINDEXBOX& b = INDEXBOX[k];
    b.TYP2 = 0;
    b.INDEXVAR = r;
    b.TEXT.clear();
    std::string field;
    // Each step goes one level up: the climb ends at a variable at the latest.
    for (int32_t steps = 0; steps <= 64; ++steps) {
        const int32_t row = b.INDEXVAR < 0 ? -b.INDEXVAR : b.INDEXVAR;
        if (row < 1 || row > VRRNB) return false;
        const Description d = describe(row);
        // A positive value is a variable, where the climb ends whether or not it is an array;
        // array_bounds reports the latter. A negative value is a field, which ends the climb only
        // if it has an array description itself.
        if (b.INDEXVAR > 0 || d.ARR != ARR_NONE) {
            b.FLAGVAR = b.INDEXVAR > 0 ? -1 : 0;
            b.INDEXVAR = row;
            size_and_type(b, d);
            if (!array_bounds(b, row, d)) return false;
            b.TEXT = VRR[row].TX + field;
            return true;
        }
        // The selected field is what the box will list, so records passed further up do not
        // replace its type once noted. DELTA2 holds an absolute address until INDEX_START.
        if (b.TYP2 == 0) {
            b.TYP2 = d.TYP;
            b.DELTA2 = VRR[row].AD;
            field = " -->" + VRR[row].TX;
        }
        const int32_t up = parent_row(row);
        if (up == 0) {
            UI_MESSAGE(CAPTION, "Not an array, Select an other variable");
            return false;
        }
        b.INDEXVAR = VRR[up].VR < 0 ? -up : up;
    }
    return false;
}

// Call it once per climb: with a field chosen, DELTA2 goes in as an address and comes out as an
// offset. For an element at 4000 and its field at 4008 it returns 4008 and leaves 8.
uint32_t INDEX_START(int32_t k) {
    TINDEXBOX& b = INDEXBOX[k];
    const uint32_t element = VRR[b.INDEXVAR].AD;
    if (b.TYP2 == 0) return element;
    b.TYP = b.TYP2;
    const uint32_t field = b.DELTA2;
    b.DELTA2 = field - element;
    return field;
}

int32_t INDEX_ROWDIM(const TINDEXBOX& b) { return b.NBDIM <= 1 ? 0 : b.NBDIM - 2; }
int32_t INDEX_COLDIM(const TINDEXBOX& b) { return std::max(b.NBDIM - 1, 0); }

uint32_t INDEX_ADDRESS(int32_t k, const VAR_INDEXES& ix) {
    const TINDEXBOX& b = INDEXBOX[k];
    if (b.INDEXVAR < 1 || b.INDEXVAR > VRRNB) return 0;
    uint64_t n = 0, m = 1;
    // The last dimension varies fastest, so m grows from the right. With bounds 0..2 and 1..4,
    // indexes {2,3} and 4-byte elements, n is 2, then 2 + 2 * 4 = 10, an offset of 40. Unsigned
    // arithmetic wraps where signed overflow would be undefined.
    for (int32_t d = b.NBDIM - 1; d >= 0; --d) {
        n += static_cast<uint64_t>(int64_t{ix[d]} - b.VLBOUND[d]) * m;
        m *= static_cast<uint64_t>(int64_t{b.VUBOUND[d]} - b.VLBOUND[d] + 1);
    }
    uint32_t base = VRR[b.INDEXVAR].INI;
    if (b.ARRLINK == ARR_DYNAMIC) {
        uint8_t p[4] = {};
        // The storage pointer is read again at each call, since the debuggee may have moved or
        // released the array since the box opened. It addresses the first allocated element, which
        // matches the lower bounds subtracted above.
        if (!MEMCACHE_READ(base + FBARRAY::OFS_PTR, p, 4)) return 0;
        base = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
        if (base == 0) return 0;
    }
    const auto offset = static_cast<uint32_t>(n * static_cast<uint64_t>(b.SIZE));
    return base + offset + (b.TYP2 != 0 ? b.DELTA2 : 0);
}

TINDEXLIST INDEX_UPDATE(int32_t idx, int32_t limit, int32_t idx2, int32_t limit2, uint32_t adr, int32_t typ,
                        uint32_t size) {
    TINDEXLIST list;
    const bool single = idx2 == -1 && limit2 == -1;
    if (single) {
        list.HEADERS.push_back("value");
    } else {
        for (int64_t c = idx2; c <= limit2 && static_cast<int32_t>(list.HEADERS.size()) < CELLSMAX; ++c)
            list.HEADERS.push_back(std::to_string(c));
    }
    const uint32_t step = static_cast<uint32_t>(type_length(typ));
    uint32_t row_start = adr;
    // The 64-bit counter lets the loop end even when limit is the largest 32-bit value.
    for (int64_t i = idx; i <= limit && static_cast<int32_t>(list.ROWS.size()) < INDEXROWS; ++i) {
        std::vector<std::string> row{std::to_string(i)};
        uint32_t at = row_start;
        const size_t cells = single ? 1 : list.HEADERS.size();
        for (size_t c = 0; c < cells; ++c) {
            const std::string text = VAR_SH2(typ, at, 0, "");
            // Only what follows the first '=' goes in the cell; a text without one gives an empty
            // cell.
            const size_t equal = text.find('=');
            row.push_back(equal == std::string::npos ? std::string() : text.substr(equal + 1));
            at += step;
        }
        list.ROWS.push_back(std::move(row));
        row_start += size;
    }
    return list;
}

TINDEXLIST INDEX_LIST(int32_t k, const VAR_INDEXES& ix) {
    const TINDEXBOX& b = INDEXBOX[k];
    const uint32_t first = INDEX_ADDRESS(k, ix);
    const int32_t r = INDEX_ROWDIM(b);
    // Relies on SIZELINE, which the window code sets when it builds the list. Dimensions other
    // than the row and column ones stay at their values in ix.
    if (b.NBDIM <= 1) return INDEX_UPDATE(ix[0], b.VUBOUND[0], -1, -1, first, b.TYP, b.SIZELINE);
    const int32_t c = INDEX_COLDIM(b);
    return INDEX_UPDATE(ix[r], b.VUBOUND[r], ix[c], b.VUBOUND[c], first, b.TYP, b.SIZELINE);
}

void INDEX_NEXT(const TINDEXBOX& b, VAR_INDEXES& ix, int dir) {
    // Works like an odometer from the last dimension. With bounds 0..1 and 1..3, going forward
    // from {0,3} gives {1,1}; from {1,3} no dimension can move and the final loop wraps to {0,1}.
    for (int32_t d = b.NBDIM - 1; d >= 0; --d) {
        const bool can = dir > 0 ? ix[d] < b.VUBOUND[d] : ix[d] > b.VLBOUND[d];
        if (!can) continue;
        ix[d] += dir > 0 ? 1 : -1;
        for (int32_t e = d + 1; e < b.NBDIM; ++e) ix[e] = dir > 0 ? b.VLBOUND[e] : b.VUBOUND[e];
        return;
    }
    for (int32_t d = 0; d < b.NBDIM; ++d) ix[d] = dir > 0 ? b.VLBOUND[d] : b.VUBOUND[d];
}

bool INDEX_STEP(const TINDEXBOX& b, VAR_INDEXES& ix, int32_t d, int32_t step) {
    if (d < 0 || d >= b.NBDIM) return false;
    const int64_t to = int64_t{ix[d]} + step;
    int64_t now = to;
    // A single step past a bound is refused, a longer one is clamped. With bounds 1..250, +100
    // from 200 gives 250, and a further +100 returns false.
    if (to > b.VUBOUND[d] || to < b.VLBOUND[d]) {
        if (step == 1 || step == -1) return false;
        now = std::clamp<int64_t>(to, b.VLBOUND[d], b.VUBOUND[d]);
    }
    if (now == ix[d]) return false;
    ix[d] = static_cast<int32_t>(now);
    return true;
}

void INDEX_PROC_END(int32_t first, int32_t count) {
    for (TINDEXBOX& b : INDEXBOX) {
        if (b.HINDEXBX == 0 || b.INDEXVAR == 0) continue;
        // Later records are tested first, so that they shift instead of being dropped. With first
        // 5 and count 3, index 9 becomes 6, 6 becomes 0 and 3 stays.
        if (b.INDEXVAR >= first + count)
            b.INDEXVAR -= count;
        else if (b.INDEXVAR >= first)
            b.INDEXVAR = 0;
    }
}

}  // namespace sextant
