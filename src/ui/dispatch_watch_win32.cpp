// The commands of the watched variables: setting a watch from the variable tree or the word under
// the caret, the watch tree's menu and the four watch labels. Window thread.
#include "core/messages.h"
#include "inspect/var_select_win32.h"
#include "inspect/watches.h"
#include "inspect/watches_win32.h"
#include "ui/command_ids.h"
#include "ui/dispatch_win32.h"
#include "ui/main_window_win32.h"

namespace sextant {

namespace {

// WATCH_SET takes no argument and runs only after VAR_FIND2 has returned something other than -1
// for the variable tree.
void SetWatched(int32_t, int32_t) {
    if (VAR_FIND2(TVIEWVAR) != -1) WATCH_SET();
}
void SetWatchedTrace(int32_t, int32_t) { WATCH_ADDTR(); }
void SetWatchedCaret(int32_t, int32_t) { VAR_TIP(2); }
void ShowInVars(int32_t, int32_t) { WATCH_SEL(WATCH_FIND()); }
void Trace(int32_t, int32_t) { WATCH_TRACE(WATCH_FIND()); }
// WTCHALL takes the place of the index from WATCH_FIND, so one function serves a single watch and
// all of them.
void TraceNone(int32_t, int32_t) { WATCH_TRACE(WTCHALL); }
// The offset from CMD_WATCHSWITCH is the second argument: CMD_WATCHSWITCH + 2 gives 2. The four
// ids must stay consecutive.
void Switch(int32_t id, int32_t) { WATCH_EXCH(WATCH_FIND(), id - CMD_WATCHSWITCH); }
void Delete(int32_t, int32_t) { WATCH_DEL(WATCH_FIND()); }

// Asks first, and a refusal leaves the watches as they are; Delete removes a single watch without
// asking.
void DeleteAll(int32_t, int32_t) {
    if (UI_QUESTION("Delete watched vars", "Delete all")) WATCH_DEL(WTCHALL);
}

// A label can also report double clicks under its id, so the code is tested. The watch index is
// the distance from ID_WATCH1, 0 to 3.
void LabelClick(int32_t id, int32_t code) {
    if (code == STN_CLICKED) WATCH_SEL(id - ID_WATCH1);
}

}  // namespace

// The rows with + 1 to + 3 match the subtractions in Switch and LabelClick; another watch would
// need a row in both runs.
const std::vector<TCOMMAND>& DISPATCH_WATCH_TABLE() {
    static const std::vector<TCOMMAND> table = {
        {CMD_WATCHSET, SetWatched},
        {CMD_WATCHSETTRACE, SetWatchedTrace},
        {CMD_WATCHCARET, SetWatchedCaret},
        {CMD_WATCHSHOW, ShowInVars},
        {CMD_WATCHTRACE, Trace},
        {CMD_WATCHTRACENONE, TraceNone},
        {CMD_WATCHSWITCH, Switch},
        {CMD_WATCHSWITCH + 1, Switch},
        {CMD_WATCHSWITCH + 2, Switch},
        {CMD_WATCHSWITCH + 3, Switch},
        {CMD_WATCHDEL, Delete},
        {CMD_WATCHDELALL, DeleteAll},
        {ID_WATCH1, LabelClick},
        {ID_WATCH1 + 1, LabelClick},
        {ID_WATCH1 + 2, LabelClick},
        {ID_WATCH1 + 3, LabelClick},
    };
    return table;
}

}  // namespace sextant
