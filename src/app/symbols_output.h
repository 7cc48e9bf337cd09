// What sextant-symbols prints besides the tables: the stops of a stepped run, as a text section
// and as the "steps" member of the JSON object. Main thread, once the debuggee has ended.
#pragma once

#include <ostream>
#include <vector>

#include "engine/headless_session_win32.h"

namespace sextant {

// "Steps (K)", then one line a stop: two blanks, then its number (from 1), file name, line number,
// procedure and thread id, separated by tabs.
void STEPS_TEXT(std::ostream& out, const std::vector<TSTEPSTOP>& stops);

// The tables' JSON object with the member "steps":[{"src","line","proc","thread"}...] added at
// its end, followed by a line end.
void TABLES_JSON_WITH_STEPS(std::ostream& out, const std::vector<TSTEPSTOP>& stops);

}  // namespace sextant
