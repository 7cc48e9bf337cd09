// The running procedure instances PROCR, kept in step with the procedure entries and returns the
// line dispatcher reports, with their items in the procedure/variable and thread trees; lookups
// on the table and the following of procedures. The debug thread changes the table at traps
// (the trapping thread suspended); the window thread reads it while the debuggee is stopped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "debuginfo/tables.h"

namespace sextant {

constexpr int PROCRMAX = 50000;

struct TPROCR {
    uint32_t SK = 0;    // frame base; for a library's globals entry the library's load address
    uint32_t IDX = 0;   // PROC index; 0 for an entry holding globals
    TVHANDLE TV = 0;    // root item in the procedure/variable tree
    int32_t CL = 0;     // RLINE index of the calling line; -1 for the first instance of a thread
    uint32_t THID = 0;  // id of the thread running it
    int32_t VR = 0;     // first running variable in VRR
};

// PROCR[0..50000] and the end marker PROCR[PROCRNB+1].VR = VRRNB + 1.
extern std::vector<TPROCR> PROCR;
extern int32_t PROCRNB;

// Emptied for a new debuggee: PROCRNB = 0, PROCR[1].VR = 1.
void PROCR_RESET();

// The instance of PROCSV for thread THREADCUR with frame base PROCSK (an entry trap).
void PROC_NEW();
// Removes the instances of THREADCUR that have returned, PROCSV being the one now running.
void PROC_END();
// Removes the newest instances of thread t (an index in THREAD) whose frame lies below the stack
// pointer `esp`: they have returned (the stack grows down). The thread's first instance stays: its
// frame base is an estimate, and its return ends the thread. True when one was removed.
bool PROC_POP_RETURNED(int32_t t, uint32_t esp);
// Removes entry k; mode 1 also takes the newest item of its thread's chain, mode 2 does not.
void PROC_DEL(int32_t k, int mode);
// How an instance comes into the table: at its entry trap; rebuilt by the stack walk of a fast
// run or an attach (the thread tree child named by the procedure alone); or put back from the
// stack after a run that did not see its entry, labelled as an entry would have made it but over
// a frame already live.
enum class ProcMade : int8_t { ENTRY, WALK, REPAIR };
// Creates the instance of procedure p with frame base sk for thread t (an index in THREAD) and,
// except for the thread's first instance, calling line cl. False when the table is full.
bool PROC_CREATE(int32_t t, int32_t p, uint32_t sk, int32_t cl, ProcMade made);

// The last line whose address is below `address` (the line holding a return address); LINENB
// when no line is at or above it.
int32_t LINE_CALL(uint32_t address);
// First (mode 1) or last (other modes) instance of the thread with that id; 0 when none.
int32_t PROC_FIND(uint32_t id, int mode);
// -1 when procedure p has a running instance, else 0.
int32_t PROC_VERIF(int32_t p);
// (PROC_NAME, the text of a procedure address, lives with the value formatting.)
// The result type of procedure p as text.
std::string PROC_RETVAL(int32_t p);
// The label of instance k's item.
std::string PROC_LABEL(int32_t k);
// Rewrites the label of every instance item (verbose output changed).
void PROC_UPDATE();

// The user changed the check box of procedure item `item` in the procedure tree to `state`
// (1 followed, 2 not followed).
void PROC_ACTIV(TVHANDLE item, int state);
// Follows (1) or stops following (2) every procedure.
void PROC_FLW(int mode);

}  // namespace sextant
