// The breakpoint commands on the line under the cursor. Window thread, the debuggee stopped.
#pragma once

#include <cstdint>

namespace sextant {

// BRK_SET: code 9 runs to the cursor line (entry 0 of the breakpoints), the others act on the
// user breakpoint of that line (BRK_SET_ON). pane_line is 0-based, source the one shown.
void BRK_SET(int32_t code, int32_t pane_line, int32_t source);

}  // namespace sextant
