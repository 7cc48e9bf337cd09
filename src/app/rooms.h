// The program's top: what ties the rooms together, as the reset of every room before each
// debuggee. Both programs and the tests connect the rooms through it before any debuggee starts.
// Window thread (or the main thread of the symbol tool).
#pragma once

namespace sextant {

// Installs what the lower rooms call of the program: RE_INI as the reset before a debuggee.
void ROOMS_CONNECT();

// The reset before a new debuggee: the engine, the tables of the debug information, the running
// variables and the highlighting store, and the window parts, in the order the windows show them.
void RE_INI();

}  // namespace sextant
