// The rebuilding of a thread's running procedures from its stack after a fast run or an attach,
// when entries and returns were not seen: the walk of the frame-pointer chain in the debuggee's
// memory and the matching of its frames against PROCR. Debug thread, the debuggee stopped.
#pragma once

#include <cstdint>
#include <vector>

#include "core/debuggee_memory.h"

namespace sextant {

struct WALKFRAME {
    uint32_t frame = 0;  // frame base (the frame register inside the procedure)
    int32_t proc = 0;    // PROC index
    int32_t line = 0;    // the calling line (LINE_CALL of the return address)
};

// A walk never follows more frames than this: a corrupt chain must end.
constexpr int WALKMAX = 10000;

// The frames of a thread stopped at `eip` with stack pointer `esp` and frame register `ebp`,
// innermost first. The walk ends at an address in no procedure, a frame that is not above the
// one before it (the stack grows down, so a caller's frame is always higher) or an unreadable one.
std::vector<WALKFRAME> PROC_STACKWALK(uint32_t eip, uint32_t esp, uint32_t ebp, DebuggeeMemory& memory);

// Thread t's entries matched against its walk: the entries found on the stack stay, the others
// go, the frames not in the table are added outermost first (skipping procedures not followed).
// False when the table is full (the user was told and the main window is closing).
bool PROC_NEWFAST_THREAD(int32_t t, const std::vector<WALKFRAME>& frames);

// Every thread's instances rebuilt from its stack (the Win32 layer reads the registers).
void PROC_NEWFAST();

// Thread t's chain made right from its walk after a run that armed only some lines: entries and
// returns it did not see are put in and taken out, the entries found on the stack keep their
// items and take the calling line the stack gives (an entry seen during such a run took the line
// trapped before it, not its caller's). Instances are made as an entry makes them. Instances
// above the walk's outermost frame, and every instance of a thread stopped outside the program's
// code, are beyond what the walk shows and stay. True when the chain changed.
bool PROC_REPAIR_THREAD(int32_t t, const std::vector<WALKFRAME>& frames);

// The chain of the thread with that id made right from its stack (the Win32 layer reads the
// registers). When it is the current thread and its chain changed, PROCSK becomes its frame
// register, the frame of the procedure it stands in, as the entry or return the run did not see
// would have set it.
void PROC_REPAIR(uint32_t id);

}  // namespace sextant
