// The links between the rooms, installed once by ROOMS_CONNECT. Window thread, before any debuggee.
#include "app/rooms.h"

#include "debuginfo/load_follow_up.h"
#include "engine/breakpoints.h"
#include "engine/start_reset.h"
#include "engine/vars_link.h"
#include "engine/watch_link.h"
#include "engine/brkv.h"
#include "inspect/brkv_values.h"
#include "inspect/running_vars.h"

namespace sextant {

namespace {

// After a loading: the globals through the running variables, the watches when the program has
// them, the user breakpoints through the engine.
class RoomsFollowUp final : public LoadFollowUp {
public:
    void globals_load(int32_t dll) override { VARS_LINK().globals_load(dll); }
    void watches_restore() override {
        if (WatchLink* watches = WATCH_LINK()) watches->restore();
    }
    void brk_apply() override { BRK_APPLY(); }
};

}  // namespace

void ROOMS_CONNECT() {
    static RoomsFollowUp follow_up;
    VARS_LINK_SET(&RUNNING_VARS_LINK());
    LOAD_FOLLOW_UP_SET(&follow_up);
    BRKV_LINK_SET(&BRKV_VALUES_LINK());
    DEBUGGEE_RESET_SET(RE_INI);
}

}  // namespace sextant
