// RE_INI: the reset before a new debuggee. Runs while no debuggee exists (no debug thread).
#include "engine/start_reset.h"

#include "core/view.h"
#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch.h"
#include "inspect/running_vars.h"
#include "sourceview/keyword_scan.h"

namespace sextant {

namespace {
constexpr int STATUS_PARTS = 5;
}

const char* const NO_DEBUGGEE_TITLE = "DEBUG (1.07-32bit) ";

void RE_INI() {
    ViewSink& view = VIEW();
    view.auto_timer_kill();
    PRUN = 0;
    RUNTYPE = RTOFF;
    view.brk_reset();
    view.window_title(NO_DEBUGGEE_TITLE);
    view.dump_reset();
    view.trees_reset();
    view.mini_leave();
    view.layout();
    view.sources_reset(FLAGRESTART != -1);
    // Stepping globals, the run-to-cursor target, the procedure instances and the threads.
    DISPATCH_RESET();
    VAR_RESET();
    // The counters of the debug-information tables, the compile information, the gcc type
    // translation and the referred types of the user types.
    TABLES_RESET();
    FLAGATTACH = 0;
    FLAGKILL = 0;
    for (int part = 0; part < STATUS_PARTS; ++part) view.status_text(part, "");
    view.boxes_close();
    view.array_tracking_remove();
    view.bookmarks_reset();
    view.menus_reset();
    HGLT_RESET();
}

}  // namespace sextant
