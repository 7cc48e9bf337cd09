// The stabs loader: reads one mapped image's .stab/.stabstr from the debuggee's memory, fills the
// tables and arms every executable line with the breakpoint byte. Debug thread, while the
// debuggee is stopped in its create-process or load-DLL event.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

void DEBUG_EXTRACT(uint32_t EXEBASE, const std::string& NFILE, int32_t DLLFLAG);

}  // namespace sextant
