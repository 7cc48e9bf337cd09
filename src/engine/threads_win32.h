// The thread commands that act on the debuggee's threads themselves: killing one, and whether one
// is held stopped by the debugger. Window thread, under the engine's lock while the debuggee is
// stopped.
#pragma once

#include <windows.h>

#include <cstdint>

namespace sextant {

// "Kill thread" on thread k: the first thread is refused (the process must be killed), any other
// is ended with exit code 999 once the user agrees; its end is then reported by the event loop.
void THREAD_KILL(int32_t k);
// Whether thread k waits, suspended by the debugger, at a line: only such a thread can be run next.
bool THREAD_HELD(int32_t k);

}  // namespace sextant
