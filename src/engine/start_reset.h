// The reset of every per-debuggee table and window part before a new debuggee is started or
// attached. Portable; window thread (TREAT_FILE) or the new debug thread (DBG_ATTACH), always
// while no debuggee exists.
#pragma once

namespace sextant {

// The main window's title while no debuggee has started.
extern const char* const NO_DEBUGGEE_TITLE;

void RE_INI();

}  // namespace sextant
