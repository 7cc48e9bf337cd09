// What other rooms do once the loader has put one image's debug information in the tables: the
// running variables of its globals and the watches saved for the program, before its sources are
// shown; the user breakpoints on its lines, after. The program's top installs it before any
// debuggee starts. Debug thread, while the debuggee is stopped in its load event.
#pragma once

#include <cstdint>

namespace sextant {

class LoadFollowUp {
public:
    virtual ~LoadFollowUp() = default;
    // The globals entry of the image just loaded (GLOBALS_LOAD).
    virtual void globals_load(int32_t dll) = 0;
    // The watches saved for the program come back, when their condition holds (WATCH_RESTORE).
    virtual void watches_restore() = 0;
    // The user breakpoints on the lines now known (BRK_APPLY).
    virtual void brk_apply() = 0;
};

void LOAD_FOLLOW_UP_SET(LoadFollowUp* follow_up);
// The installed follow-up; a run without one ends here (LINK_MISSING).
LoadFollowUp& LOAD_FOLLOW_UP();

}  // namespace sextant
