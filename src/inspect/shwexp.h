// The show/expand windows' data: up to ten windows, each a tree of at most 5000 lines built from
// one value (a variable, a field, a function's result or raw memory seen as a type) by following
// its pointers and records; the index of an array element stepped along its last dimension; the
// release of the windows tied to an instance that ends. Window thread, except SHWEXP_PROC_END,
// which runs where the instance ends (the debug thread), under the engine's lock.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "debuginfo/tables.h"

namespace sextant {

constexpr int32_t SHWEXPMAX = 10;  // windows open at once, slots 1..10
constexpr int32_t VRPMAX = 5000;   // lines of one window

struct TSHWEXP {
    OSHANDLE BX = 0;                             // the window; 0 = free slot
    OSHANDLE TV = 0;                             // its tree control
    int32_t NB = 0;                              // lines in VRP(i)
    OSHANDLE CU = 0, MN = 0, MX = 0;             // the index labels (array element windows only)
    int32_t CURIDX = 0, MINIDX = 0, MAXIDX = 0;  // index and bounds of the array's last dimension
    bool INDEXED = false;  // the window steps along an array (its labels and buttons exist)
    int32_t PROCR = 0;     // the running instance holding the shown variable, 0 for memory
    uint32_t ARRADR = 0;   // an element of a dynamic array: the descriptor's PTR at opening
    uint32_t ARRINI = 0;   // that array's descriptor, which outlives the variable's record
    uint8_t MEM = 0;       // storage kind of the shown variable
    int32_t PARENT = 0;    // VRB index of the variable at the top of the shown path
};

struct TVRP {
    std::string NM;
    int32_t TY = 0;
    int32_t PT = 0;
    uint32_t AD = 0;  // address of the line's value
    TVHANDLE TL = 0;  // the tree item
    int32_t IV = -1;  // line 1 only: the VRR index the window was opened on, -1 for memory
};

extern std::array<TSHWEXP, SHWEXPMAX + 1> SHWEXP;
extern std::vector<std::vector<TVRP>> VRP;  // VRP(0..10)(0..5000)
extern int32_t SHWEXPNB;

// The tree a window is built in; the window layer gives its control, tests a recording one.
class ShwexpTree {
public:
    virtual ~ShwexpTree() = default;
    virtual void clear() = 0;
    virtual TVHANDLE add(TVHANDLE parent, const std::string& text) = 0;
    virtual void expand(TVHANDLE item) = 0;
};

// What closes a window, installed by the window layer; without one the slot is only freed.
class ShwexpWindows {
public:
    virtual ~ShwexpWindows() = default;
    virtual void close(int32_t slot) = 0;
};
void SHWEXP_SET_WINDOWS(ShwexpWindows* windows);

// Titles and texts of the system.
extern const char* const SHWEXP_TITLE;  // "Show/expand : "
extern const char* const SHWEXP_LIMIT_CAPTION;
extern const char* const SHWEXP_LIMIT_TEXT;

// True when the pointer code can be followed to what it points at.
bool SHWEXP_FOLLOWS(int32_t pt);

// Empties window i's tree and builds it again from its root; false when it stopped at 5000 lines
// (after the message).
bool SHWEXP_INI(int32_t i, ShwexpTree& tree, const std::string& name, uint32_t address, int32_t type,
                int32_t pt, int32_t iv);

// VARFIND for the result of the running instance PROCR(k); false (after the message) for a sub.
bool SHWEXP_RETVAL(int32_t k);
// The running instance whose item is `item`, 0 when none.
int32_t SHWEXP_INSTANCE(TVHANDLE item);
// The instance whose range of running variables holds VRR(row); 0 when none.
int32_t SHWEXP_PROCR_OF(int32_t row);

// The first free slot, 0 when all ten are taken.
int32_t SHWEXP_FREESLOT();
// Fills slot i from VARFIND for a window just created: the array index, the owning instance.
void SHWEXP_OPENED(int32_t i, OSHANDLE box, OSHANDLE tree);
// The slot is free again.
void SHWEXP_CLOSED(int32_t i);

// "-1" / "+1" and "Set index": the root moves along the last dimension. MOVE_REFUSED for a
// pointer root (after the message), MOVE_NONE when the index would leave its bounds.
enum class ShwexpMove : uint8_t { MOVED, NONE, REFUSED };
ShwexpMove SHWEXP_MOVE(int32_t i, int32_t delta);
ShwexpMove SHWEXP_SETINDEX(int32_t i, int32_t value);

// "Update": -1 when the array was reallocated (VARFIND then describes the new window to open),
// -2 when its indexes were corrected (after the message), 0 otherwise.
int32_t SHWEXP_CHECKARR(int32_t i);

// The instance PROCR(k) ends, its running variables being VRR(first..first+count-1): its windows
// close (but for statics), and the slots tied to later instances and records follow their move.
void SHWEXP_PROC_END(int32_t k, int32_t first, int32_t count);
// A new debuggee: every slot freed (the windows are closed by the window layer).
void SHWEXP_RESET();

}  // namespace sextant
