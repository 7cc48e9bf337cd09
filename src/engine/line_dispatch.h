// The portable part of the line dispatch: lines found by address or by source position, the
// breakpoint bytes of the every-line design written one by one or in bulk, and the run-to-cursor
// target. The debug thread calls it at traps and loads; the window thread from the commands.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace sextant {

constexpr uint8_t BREAKBYTE = 0xCC;  // the low byte of BREAKCPU

// The line whose address is `address`: first `guess` (the line after the thread's current line),
// then a binary search (addresses ascend within each module), then a scan; 0 when none.
int32_t LINE_FIND(uint32_t address, int32_t guess);
// The line i with RLINE[i].AD <= address < RLINE[i+1].AD; 0 when none.
int32_t LINE_CONTAINING(uint32_t address);
// The line under the cursor: the first line of source `source` whose number is pane_line + 1
// (pane lines count from 0); 0 when the line has no code.
int32_t LINE_UNDER_CURSOR(int32_t pane_line, int32_t source);
// True when `address` is the entry address of a procedure 1..PROCNB.
bool PROC_ENTRY_AT(uint32_t address);
// True when line i is the same source line as the current thread's current line.
bool LINE_IS_CURRENT(int32_t i);

// Whether line i carries the breakpoint byte while every line is armed: not when its procedure
// is not followed, was disarmed by the loader (compiler-generated, NU -1), or lies in a library
// that is unloaded now (its memory may hold another module).
bool LINE_ARMABLE(int32_t i);
// One line's byte: the breakpoint byte, or its saved byte back.
void LINE_ARM(int32_t i);
void LINE_RESTORE(int32_t i);

enum class LineBytes : int { ARM, RESTORE };
// The bytes of every line i in first..last for which `which(i)` holds. Lines close together are
// read, patched and written back in one call each; a range that cannot be read is written line
// by line. Only where no other writer can change a line byte in between (all lines, or the
// debuggee stopped in a load event).
void LINES_WRITE(LineBytes what, int32_t first, int32_t last, const std::function<bool(int32_t)>& which);
// Every armable line armed (halt of a fast run, end of a fast run, follow all).
void LINES_ARM_ALL();
// Every line's saved byte back (fast run, release, follow none).
void LINES_RESTORE_ALL();
// A library loaded again: the saved bytes of lines first..last read afresh from the new image,
// then the armable ones armed.
void LINES_REARM(int32_t first, int32_t last);

// The clock of FASTTIMER, in seconds.
double NOW_SECONDS();

// The dispatcher's own state emptied for a new debuggee (stepping globals, procedure instances,
// threads) and the user breakpoints with the run-to target.
void DISPATCH_RESET();

}  // namespace sextant
