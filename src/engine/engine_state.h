// The run-mode, stepping and current-debuggee globals shared by the window thread (commands) and
// the debug thread (event loop, line dispatch). Flags both threads write are atomics; the
// hand-over between the threads is the suspended debuggee thread.
#pragma once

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
extern std::atomic<int32_t> STOPCODE;   // index of the stop-reason text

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

}  // namespace sextant
