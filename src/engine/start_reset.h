// The reset before each new debuggee: the engine's own part, and the run of the whole reset, which
// is the program's (every room's tables and the window parts) and which its top installs.
// Portable; window thread (TREAT_FILE) or the new debug thread (DBG_ATTACH), always while no
// debuggee exists.
#pragma once

namespace sextant {

// The main window's title while no debuggee has started.
extern const char* const NO_DEBUGGEE_TITLE;

// The engine's part: the run mode, the stepping globals, the run-to-cursor target, the procedure
// instances, the threads, the attach and kill flags.
void ENGINE_RESET();

// The reset of every room, installed by the program's top (RE_INI) before any debuggee starts.
void DEBUGGEE_RESET_SET(void (*reset)());
// Runs the installed reset; a run without one ends here (LINK_MISSING).
void DEBUGGEE_RESET();

}  // namespace sextant
