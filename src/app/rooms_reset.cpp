// RE_INI: the reset of every room before a new debuggee. Runs while no debuggee exists (no debug
// thread): on the window thread, or on the new debug thread of an attach.
#include "app/rooms.h"

#include "core/view.h"
#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/start_reset.h"
#include "inspect/running_vars.h"
#include "sourceview/keyword_scan.h"

namespace sextant {

namespace {
constexpr int STATUS_PARTS = 5;
}

void RE_INI() {
    ENGINE_RESET();
    ViewSink& view = VIEW();
    view.brk_reset();
    view.window_title(NO_DEBUGGEE_TITLE);
    view.dump_reset();
    view.trees_reset();
    view.mini_leave();
    view.layout();
    view.sources_reset(FLAGRESTART != -1);
    VAR_RESET();
    // The counters of the debug-information tables, the compile information, the gcc type
    // translation and the referred types of the user types.
    TABLES_RESET();
    for (int part = 0; part < STATUS_PARTS; ++part) view.status_text(part, "");
    view.boxes_close();
    view.bookmarks_reset();
    view.menus_reset();
    HGLT_RESET();
}

}  // namespace sextant
