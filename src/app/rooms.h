// The program's top: the links by which the lower rooms reach the work of the rooms above them,
// and the reset of every room before each debuggee. Both programs and the tests connect the rooms
// through it before any debuggee starts. Window thread (or the main thread of the symbol tool).
#pragma once

namespace sextant {

// Installs every link the lower rooms call: the running variables for the engine, the follow-up
// of a loading, the test of the break on value, and RE_INI as the reset before a debuggee. The
// watches' link is installed apart, by a program that has watches (sextant.exe).
void ROOMS_CONNECT();

// The reset before a new debuggee: the engine, the tables of the debug information, the running
// variables and the highlighting store, and the window parts, in the order the windows show them.
void RE_INI();

}  // namespace sextant
