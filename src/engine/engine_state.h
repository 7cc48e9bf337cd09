// The run-mode, stepping and current-debuggee globals shared by the window thread (commands) and
// the debug thread (event loop, line dispatch), and the rule by which the two threads share them.
#pragma once

// Ownership of the engine's shared state
// ---------------------------------------
// Shared: the thread table THREAD with THREADNB and the current-thread group (THREADCUR,
// THREADPRV, THREADSEL, THREADCONTEXT, THREADHS), the running procedures PROCR and variables VRR,
// the debug-information tables (PROC, RLINE, VRB, DLLDATA, ...), the breakpoint bytes in the
// debuggee's code, the run mode and the stepping globals below.
//
// 1. One lock, ENGINE_LOCK (engine_lock.h). Whoever reads or writes shared state holds it.
//    - The debug thread takes it for each debug event it handles, from the return of the wait to
//      the continue of the event, and never while it waits for the next event. So a thread
//      created, ended or trapping, a library loaded or unloaded, is seen whole or not at all.
//    - The window thread takes it for every command, notification and refresh that touches the
//      shared state (the main window's procedure takes it for them), so a command sees the tables
//      between two events and its own changes (resume, execution point, code bytes) land whole.
// 2. A synchronous call from the holder into the windows (a view update, a message box, a tree
//    call, all sent to the window thread) runs under the lock the holder already has: the window
//    thread, while it serves a message sent to it by the holder, acts for the holder and passes
//    the lock at once. A window thread that waits for the lock keeps serving sent messages while
//    it waits; the debug thread lets a waiting window thread in before it takes the lock again.
// 3. A thread that waits for the other one to make progress (the kill's wait for the end of the
//    process, the wait for the end of the debug thread) gives the lock up while it waits
//    (EngineLetGo), or neither would move.
// 4. The current thread is a group: THREADCUR, THREADCONTEXT and THREADHS are changed together
//    under the lock and read under it; each one alone is atomic only so that an unlocked look
//    (a label, a test) is no data race. A table index is valid only under the hold in which it
//    was taken: a later hold finds the thread again by its id (THREAD_INDEX), since the end of a
//    thread packs the table. The indexes kept across holds (THREADCUR, THREADPRV, THREADSEL)
//    follow their thread through THREAD_DEL, or name none.
// 5. Flags that are also read without the lock (PRUN, RUNTYPE, FLAGKILL, the stepping globals)
//    stay atomic: the kill polls PRUN with the lock given up, and halt only sets RUNTYPE.

#include <atomic>
#include <cstdint>
#include <string>

namespace sextant {

// RUNTYPE values.
constexpr int8_t RTRUN = 0;   // running (with one of the stepping globals for over/out/top/bottom)
constexpr int8_t RTSTEP = 1;  // stopped at a line, or single stepping
constexpr int8_t RTAUTO = 2;  // automatic stepping
constexpr int8_t RTOFF = 3;   // no debuggee
constexpr int8_t RTFRUN = 4;  // fast run
constexpr int8_t RTFREE = 5;  // released
constexpr int8_t RTEND = 6;   // the debuggee's process has ended

extern std::atomic<int8_t> RUNTYPE;
extern std::atomic<int32_t> PRUN;       // -1 while a debuggee exists
extern std::atomic<int32_t> FLAGKILL;   // -1 while Sextant kills the debuggee
extern std::atomic<int8_t> FLAGATTACH;  // -1 after an attach, until the first stop rebuilds PROCR
extern std::atomic<int32_t> STOPCODE;   // why the debuggee stopped last, one of the STOP_ values

// STOPCODE values; each indexes its text in STOPLIBEL.
constexpr int32_t STOP_STEP = 0;        // a step command
constexpr int32_t STOP_CURSOR = 1;      // the run-to-cursor line was reached
constexpr int32_t STOP_TEMPOBREAK = 2;  // a temporary breakpoint
constexpr int32_t STOP_BREAK = 3;       // a breakpoint
constexpr int32_t STOP_BREAKVAR = 4;    // a break on a variable's value
constexpr int32_t STOP_BREAKMEM = 5;    // a break on a memory value
constexpr int32_t STOP_HALT = 6;        // the halt command
constexpr int32_t STOP_ACCESS = 7;      // an access violation
constexpr int32_t STOP_NEWTHREAD = 8;   // another thread than the one handled last reached a line
constexpr int32_t STOP_EXCEPTION = 9;   // any other exception

// Stepping globals.
extern std::atomic<uint32_t> PROCIN;     // step over: frame base awaited
extern std::atomic<uint32_t> PROCAD;     // step out: PROC index whose end line is awaited
extern std::atomic<uint32_t> PROCBOT;    // run to the end line of this PROC index
extern std::atomic<uint32_t> PROCTOP;    // -1 (all bits): stop at the next procedure entered
extern std::atomic<uint32_t> PROCSV;     // PROC index of the line being handled
extern std::atomic<uint32_t> PROCCURAD;  // address of the line being handled
extern std::atomic<uint32_t> PROCSK;     // frame base of the procedure last entered or returned to

extern std::atomic<int32_t> AUTOSTEP;  // ms between lines in automatic stepping
extern std::atomic<double> FASTTIMER;  // start of a run in seconds, then its duration

// Process and main thread of the current debuggee (ids; the handles live with the Win32 layer).
extern std::atomic<uint32_t> DBGPROCID;
extern std::atomic<uint32_t> DBGTHREADID;

// The current debuggee's executable and how it was started. Written by the window thread before
// the debug thread is created (and by the debug thread itself for an attach).
extern std::string EXENAME;               // full path of the executable being debugged
extern std::atomic<double> EXEDATE;       // its time stamp when chosen (a date serial), 0 before any
extern std::atomic<uintptr_t> HATTACH;    // event handle of a just-in-time launch, 0 when none
extern std::atomic<int32_t> FLAGRESTART;  // -1, or SOURCENB of the previous run when restarting it
extern std::atomic<int32_t> FLAGWTCH;     // 1: the restart keeps the watches

// The compiler for .bas sources (settings keys [FBC]= and [FCD]=).
extern std::string FBCEXE;   // path of fbc.exe
extern std::string CMDLFBC;  // extra fbc options

// Verbose tree lines (sizes, addresses, handles): 0 off, 255 on. Set by the settings dialog; the
// labels of the procedure, thread and variable trees read it.
extern uint8_t FLAGVERBOSE;

}  // namespace sextant
