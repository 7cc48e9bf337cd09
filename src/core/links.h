// The end of a run whose program top did not install a link between rooms that a lower room calls:
// a fault of the program, not of the debuggee, reported at once. Any thread.
#pragma once

namespace sextant {

// Writes "Sextant: no LINK installed" to standard error and aborts.
[[noreturn]] void LINK_MISSING(const char* link);

}  // namespace sextant
