// Which lines carry the breakpoint byte while the debuggee runs: every armable line, or in a run,
// a step over or a step out only those that can end or shape it, every other line keeping its
// saved byte until the run stops. Window thread (the run commands, halt) and debug thread (traps,
// stops, thread and library events), both under the engine's lock.
#pragma once

#include <atomic>
#include <cstdint>

namespace sextant {

// The switch that keeps every line armed in every run (the settings key [ARM]=, and the
// environment variable SEXTANT_ARM_EVERY_LINE set to anything but 0): the two ways compared.
extern std::atomic<bool> ARMEVERY;

// Does this run need every line armed? The switch; a debuggee of more than one thread, or a run
// of another thread than the one handled last, since a run stops wherever a thread other than the
// last one reaches a line; a break on value, tested at every line.
bool RUN_NEEDS_EVERY_LINE();

// Called by a run command once RUNTYPE and the stepping globals are set, before the resume: in
// run mode without a need for every line, the lines that cannot end or shape the run lose their
// byte in one bulk write. A run keeps the lines of the breakpoints and the run-to target and the
// entry line of every followed procedure (and the end line of the bottom's); a step over every
// line of the procedures of the current thread's chain; a step out its procedure's entry and end
// line. Any other mode keeps every line armed.
void RUN_ARM_SELECT();
// The run ends its selection (a stop, a halt, the next line reached stops, a new thread, a
// library loaded): every armable line armed again in one bulk write. Nothing when all are.
void RUN_ARM_EVERY();
// True while only the selected lines are armed.
bool RUN_ARM_SELECTIVE();
// True while the end lines of the procedures are not armed (a run, to the top or the bottom): a
// return is seen at the thread's next trap, by a stack pointer above the returned frame.
bool RUN_RETURNS_BY_STACK();
// Whether line i gets its byte back once the thread that stood on it has left: always while
// every line is armed, only a selected line otherwise.
bool LINE_REARMS(int32_t i);
// Whether line i, left by a resumed thread during a run that armed only some lines, needs its byte
// back after one instruction: a breakpoint's line, which the thread may reach again (a loop
// without calls) before any other trap puts it back.
bool LINE_REARMS_AT_ONCE(int32_t i);

// The id of the thread that ran while only some lines were armed, whose calls or returns may have
// gone unseen: the stop that follows makes its chain right from its stack. 0 when none; taking it
// clears it. (Only a debuggee of one thread runs so: a thread created meanwhile has every line
// armed before it runs.)
uint32_t RUN_UNSEEN_TAKE();

// Emptied for a new debuggee: every line armed, nothing unseen.
void RUN_ARM_RESET();

}  // namespace sextant
