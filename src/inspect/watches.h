// The watched variables: twenty slots, each keeping one value in view in the watch tree (and the
// first four in the main window's labels), following its procedure's instances, its dynamic array,
// its trace, and the texts that keep the watches of an executable from one run to the next.
// Window thread for commands; the debug thread re-attaches, lets go and saves at its events.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "debuginfo/tables.h"
#include "engine/watch_link.h"

namespace sextant {

constexpr int32_t WTCHMAX = 20;
constexpr int32_t WTCHALL = 9999999;  // every slot, where an operation takes a slot
constexpr int32_t WTCHLABELS = 4;     // slots with a main-window label
constexpr int32_t WTCHPATHMAX = 10;   // levels of VNM / VTY

// PSK values other than an owner's frame or base address.
constexpr int32_t WTCH_FREE = -1;
constexpr int32_t WTCH_MEMORY = -2;
constexpr int32_t WTCH_GONE = -3;     // the owner's instance ended or its library was unloaded
constexpr int32_t WTCH_WAITING = -4;  // restored from the saved texts, waiting for its owner
constexpr int32_t WTCH_ALWAYS = 0;    // a global of the main image or a static

struct TWTCH {
    TVHANDLE TVL = 0;  // the slot's item in the watch tree
    uint32_t ADR = 0;  // address of the watched value
    int32_t TYP = 0;
    int32_t PNT = 0;
    int32_t IVR = 0;  // running variable the watch was taken from; 0 for memory
    int32_t PSK = WTCH_FREE;
    std::string LBL;   // fixed left part of the line: two blanks, owner, "/", name part, blank
    uint32_t ARR = 0;  // element of a dynamic array: the descriptor's DATA when last placed
    int32_t TAD = 0;   // additional representation (VAR_ADD's modes), 0 none
    std::string OLD;   // empty: not traced; else the value text last seen
    int32_t IDX = 0;   // owning procedure (main for the main image's globals); 0 a library's global
    int32_t DLT = 0;   // position of the running variable in its owner's range
    int32_t VNB = 0;
    // Set from the tree: the watched item at 1 up to the variable at VNB; restored: the other way.
    std::array<std::string, WTCHPATHMAX + 1> VNM{};
    std::array<std::string, WTCHPATHMAX + 1> VTY{};
    int32_t VAR = 0;  // 1 when the path ends at an array
};

extern std::array<TWTCH, WTCHMAX> WTCH;
extern int32_t WTCHCPT;  // slots in use
extern int32_t WTCHIDX;  // the slot offered by the watch dialog
extern int32_t WTCHNEW;  // the slot filled by the last WATCH_ADD

// The first used slot watching VARFIND's address, type and pointer level; -1 when none.
int32_t WATCH_SAME();
// Fills `slot` (-1: the first free one, as a new watch) from VARFIND with representation `mode`.
void WATCH_ADD(int32_t mode, int32_t slot);
// The line of one slot or of all (WTCHALL): tree item, label, trace.
void WATCH_SH(int32_t slot);
// Stops tracing the slot when it is traced, else starts it (the questions are the caller's):
// false when its type cannot be traced. WTCHALL stops every trace.
bool WATCH_TRACE_TOGGLE(int32_t slot);
// True when the slot's type can be traced: a pointer or a standard type.
bool WATCH_TRACEABLE(int32_t slot);
// Frees one slot or all.
void WATCH_DEL(int32_t slot);
// Exchanges slot `s` with slot `target` (0 to 3); the labels stay where they are.
void WATCH_EXCH(int32_t s, int32_t target);
// Moves the watched elements of dynamic arrays with their storage; drops those left outside.
void WATCH_ARRAY();
// What every refresh of the watches does: WATCH_ARRAY, then every line.
void WATCH_REFRESH();
// The slot whose tree item is `item`; -1 when none.
int32_t WATCH_SLOT_OF(TVHANDLE item);
// VARFIND from a slot (a selection in the watch tree): -1 when the slot waits or has no address.
int32_t WATCH_VARFIND(int32_t slot);

// The owner's instance PROCR[k] starts (a procedure entered, or a library's globals loaded):
// the watches waiting for it attach to it.
void PROC_WATCH(int32_t k);
// The instance or library whose frame or base is `sk` is gone: its watches wait.
void WATCH_OWNER_GONE(uint32_t sk);

// The slots as saved texts in WTCHEXE[0][...].
void WATCH_SAV();
// The saved texts of WTCHEXE[0][...] back into slots, waiting for their owners.
void WATCH_CHECK();
// The restore made after the main image's debug information is loaded: only before any instance
// runs, when the restart does not keep the watches, and when a text was saved; the restart flag
// is cleared in any case.
void WATCH_RESTORE();

// The watches as the engine and the loaders reach them; the program's top installs it.
WatchLink& WATCHES_LINK();

}  // namespace sextant
