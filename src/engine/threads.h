// The debuggee's threads: the table THREAD with its current-thread globals, the labels of the
// thread tree and the change of the current thread. The debug thread writes the table at
// creation, exit and traps; the window thread while the debuggee is stopped.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "debuginfo/tables.h"

namespace sextant {

constexpr int THREADMAX = 50;  // THREAD[0..50]: 51 threads

struct TTHREAD {
    OSHANDLE HD = 0;  // handle from the creation event (the system's: never closed here)
    uint32_t ID = 0;
    int32_t PE = 0;    // -1: its procedure reached its end line, the next trap ends the instance
    int32_t SV = 0;    // current line; -1 until it reaches its first line
    int32_t OD = 0;    // previous current line
    uint32_t NK = 0;   // stack pointer at the entry of a procedure without the standard prologue
    int32_t ST = 0;    // line that created it; 0 = none recorded
    TVHANDLE TV = 0;   // root item in the thread tree
    TVHANDLE PLT = 0;  // item of its newest instance in the procedure/variable tree; 0 = none
    TVHANDLE PTV = 0;  // item of its newest instance in its chain in the thread tree
    int32_t EXC = 0;   // 1 = taken into multi-thread automatic stepping
    int32_t RA = 0;    // 1: the trap flag is set; its current line is re-armed after one instruction
    int32_t AR = 0;    // a line it left that holds the breakpoint byte again (or never lost it); 0 none
    // The chain items of the thread tree, outermost first: each instance adds one as the first
    // child of the previous one and each removal takes the newest, so the chain is a stack and
    // the parent of PTV is the element before it (TV when there is none).
    std::vector<TVHANDLE> CHAIN;
};

extern std::vector<TTHREAD> THREAD;  // 0..THREADMAX
extern int32_t THREADNB;             // last entry in use; -1 with no debuggee

extern std::atomic<int32_t> THREADCUR;       // index of the current thread
extern std::atomic<int32_t> THREADPRV;       // thread handled at the previous trap
extern std::atomic<int32_t> THREADSEL;       // thread the user chose or accepted
extern std::atomic<int32_t> THREADAUT;       // threads taking part in multi-thread automatic stepping
extern std::atomic<OSHANDLE> THREADCONTEXT;  // thread whose registers the dispatcher uses
extern std::atomic<OSHANDLE> THREADHS;       // thread the next resume resumes

// The index of the thread with that id among 0..THREADNB, -1 when none.
int32_t THREAD_INDEX(uint32_t id);
// True when k names an entry in use.
bool THREAD_VALID(int32_t k);

// The label of thread k's root item in the thread tree.
std::string THREAD_LABEL(int32_t k);
// Rewrites the label of thread k, or of every thread for -1.
void THREAD_TEXT(int32_t k);
// Makes thread k current: it becomes the one the next command resumes; its line is shown.
void THREAD_CHANGE(int32_t k);

// The table emptied for a new debuggee.
void THREADS_RESET();

// The thread id a root label of the thread tree names: the decimal number right after
// "threadID="; 0 when there is none.
uint32_t THREAD_LABEL_ID(const std::string& label);
// The index of the thread with that id; 0 when none matches (the thread tree's own lookup, whose
// selected item names the thread: the tree reads the id, see thread_tree_win32.h).
int32_t THREAD_SELECT(uint32_t id);
// The d-th instance (1 = the first) of the thread with that id in PROCR, in table order; 0 when
// the thread has fewer.
int32_t THREAD_INSTANCE(uint32_t id, int32_t depth);
// The line THREAD_EXECLINE shows for thread k: mode 1 its current line, mode 2 the line that
// created it. 0 when there is none; the refusals of mode 2 are told to the user.
int32_t THREAD_EXECLINE(int mode, int32_t k);
// The text of "Proc Addresses" for instance k: its caption and text.
std::string PROC_ADDRESSES_CAPTION(int32_t k);
std::string PROC_ADDRESSES_TEXT(int32_t k);
// The number of threads 0..THREADNB taking part in multi-thread automatic stepping.
int32_t THREAD_EXC_COUNT();

}  // namespace sextant
