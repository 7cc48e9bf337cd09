// The line a thread is in, found from its registers and stack when the dispatcher did not see it
// get there (a run that armed only some lines). Debug thread, the debuggee stopped in an event.
#pragma once

#include <cstdint>

#include "engine/threads.h"

namespace sextant {

// The line holding `eip`, or outside every line (a call to address 0, a system or runtime
// function called from a line) the line that made the newest call found on the stack above
// `esp`; 0 when none is found.
int32_t THREAD_LINE_AT(uint32_t eip, uint32_t esp);

// Thread t's current line brought up to where the thread is (its previous one kept in OD), when
// its registers can be read and a line is found.
void THREAD_LINE_CATCH_UP(TTHREAD& t);

}  // namespace sextant
