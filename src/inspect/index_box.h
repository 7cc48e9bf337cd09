// The index boxes' data: up to ten boxes, each on one array (or on one field of an array of
// records), its dimensions and bounds read at opening, the element its indexes select, the rows
// and columns of its value list, and the stepping of its indexes. Window thread; INDEX_PROC_END
// where an instance ends, under the engine's lock.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "debuginfo/tables.h"
#include "inspect/value_format.h"

namespace sextant {

constexpr int32_t INDEXBOXMAX = 9;  // slots 0..9
constexpr int32_t INDEXDIMMAX = 5;  // the running variable holds five indexes
constexpr int32_t INDEXROWS = 100;  // rows of a list
constexpr int32_t INDEXCOLUMNS = 30;

struct TINDEXBOX {
    OSHANDLE HINDEXBX = 0;  // the box; 0 = free slot
    int32_t AUTOUPD = 0;    // 1: the list is refreshed at every stop
    int32_t INDEXVAR = 0;   // the VRR index of the array shown; 0 once it has gone
    int32_t FLAGVAR = 0;    // -1 the array is a variable, 0 a field of a record
    int32_t NBDIM = 0;
    std::array<int32_t, INDEXDIMMAX> VLBOUND{}, VUBOUND{};
    int32_t SIZE = 0;       // element size in bytes
    int32_t TYP = 0;        // type of the values listed
    int32_t TYP2 = 0;       // the field chosen inside the elements, 0 for the array itself
    uint32_t DELTA2 = 0;    // its offset inside one element (the field's address while climbing)
    uint32_t SIZELINE = 0;  // bytes from one list row to the next
    int32_t ARRLINK = 0;    // the array's description: -1 dynamic, n = ARR(n)
    std::string TEXT;       // the array's line and the chosen field's
};
extern std::array<TINDEXBOX, INDEXBOXMAX + 1> INDEXBOX;

// The highest free slot, -1 when all are taken.
int32_t INDEX_SLOT();
// Opening a box in slot k on `r` (VAR_FIND's value: a record, negated for a field): the climb
// from the selection up to the array. False after the message when there is none.
bool INDEX_CLIMB(int32_t k, int32_t r);
// The type listed and the address of the current element (of its field when one was
// chosen), DELTA2 made an offset.
uint32_t INDEX_START(int32_t k);
// The dimension the rows follow and the one the columns follow.
int32_t INDEX_ROWDIM(const TINDEXBOX& b);
int32_t INDEX_COLDIM(const TINDEXBOX& b);
// The address of the element `ix` selects, plus the chosen field's offset; 0 when the array has
// no storage any more.
uint32_t INDEX_ADDRESS(int32_t k, const VAR_INDEXES& ix);

// The list INDEX_UPDATE fills: headers of the value columns and the rows' cells.
struct TINDEXLIST {
    std::vector<std::string> HEADERS;            // columns 1.. (the first is "Index(es)")
    std::vector<std::vector<std::string>> ROWS;  // each row: its index, then its cells
};
TINDEXLIST INDEX_UPDATE(int32_t idx, int32_t limit, int32_t idx2, int32_t limit2, uint32_t adr, int32_t typ,
                        uint32_t size);
// The list for the box's current indexes, as "Update" fills it.
TINDEXLIST INDEX_LIST(int32_t k, const VAR_INDEXES& ix);

// "+" (dir 1) and "--" (dir -1): the element after or before `ix` in row-major order, wrapping.
void INDEX_NEXT(const TINDEXBOX& b, VAR_INDEXES& ix, int dir);
// Moves dimension d by `step`: by 1 only within the bounds, by more pulled back to the bound it
// crossed. False when nothing moved.
bool INDEX_STEP(const TINDEXBOX& b, VAR_INDEXES& ix, int32_t d, int32_t step);

// The records VRR(first..first+count-1) go: a box on one of them keeps its last list and does no
// more; the boxes on later records follow their move.
void INDEX_PROC_END(int32_t first, int32_t count);

}  // namespace sextant
