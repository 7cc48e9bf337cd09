// The line dispatch: the handling of every trap on a line (GEST_BRK), the resume of the stopped
// thread (THREAD_RSM) and the run-mode commands. GEST_BRK runs on the debug thread with the
// trapping thread stopped in its debug event; the commands run on the window thread while the
// current thread is suspended; THREAD_RSM on both.
#pragma once

#include <windows.h>

#include <cstdint>

namespace sextant {

// One trap of the current thread (THREADCUR, THREADCONTEXT) at `address`.
void GEST_BRK(uint32_t address);
// An exception of the current thread stops on its current line, at `address` (the line's own):
// as a trap there, without the frame bookkeeping of an entry or a return.
void GEST_BRK_EXCEPTION(uint32_t address);
// Writes the current line's saved byte back and resumes THREADHS.
void THREAD_RSM();

// The thread of the debug event being handled, not suspended yet. The dispatcher suspends it only
// when it stops there; a thread that goes on at once costs no suspend and resume. Debug thread.
void TRAP_BEGIN(HANDLE thread);
// Suspends the trapping thread now if it is still held (the thread stays where it is).
void TRAP_SUSPEND();
// The trapping thread resumed or left running: its suspension is undone if it was suspended.
void TRAP_RELEASE();
// The end of the event: a thread that neither stopped nor went on stays suspended, as every
// trapping thread does until a command resumes it.
void TRAP_END();

// Run-mode commands, one per toolbar button or menu item; the window's command dispatch closes
// the backtracking windows and sets the focus itself. The "line under the cursor" is the pane
// line (0-based) of the shown source `source` given by the caller.
void RUN_STEP();                                     // "Next step"
void RUN_OVER();                                     // "Step over procs"
void RUN_OUT();                                      // "Step out current proc"
void RUN_TOP();                                      // "Step top called proc"
void RUN_BOTTOM();                                   // "Step bottom current proc"
void RUN_AUTO();                                     // "Step auto"
void RUN_AUTO_MULTI();                               // "Step auto multi threads"
void RUN_RUN();                                      // "Run"
void RUN_HALT();                                     // "Halt running debuggee"
void RUN_RELEASE();                                  // "FREE": asks "Release debugged prgm", then releases
void RUN_CURSOR(int32_t pane_line, int32_t source);  // "Run to Cursor" (BRK_SET(9))
void FASTRUN(int32_t pane_line, int32_t source);     // "Fast Run"
void EXE_MOD(int32_t pane_line, int32_t source);     // "Modify execution"

}  // namespace sextant
