// The commands of the watched variables: setting a watch from the variable tree or the word under
// the caret, the watch tree's menu and the four watch labels. Window thread.
#include "inspect/var_select_win32.h"
#include "inspect/watches.h"
#include "inspect/watches_win32.h"
#include "ui/dispatch_win32.h"
#include "ui/main_window_win32.h"
#include "core/messages.h"

namespace sextant {

namespace {

void SetWatched(int32_t, int32_t) {
    if (VAR_FIND2(TVIEWVAR) != -1) WATCH_SET();
}
void SetWatchedTrace(int32_t, int32_t) { WATCH_ADDTR(); }
void SetWatchedCaret(int32_t, int32_t) { VAR_TIP(2); }
void ShowInVars(int32_t, int32_t) { WATCH_SEL(WATCH_FIND()); }
void Trace(int32_t, int32_t) { WATCH_TRACE(WATCH_FIND()); }
void TraceNone(int32_t, int32_t) { WATCH_TRACE(WTCHALL); }
void Switch(int32_t id, int32_t) { WATCH_EXCH(WATCH_FIND(), id - 623); }
void Delete(int32_t, int32_t) { WATCH_DEL(WATCH_FIND()); }

void DeleteAll(int32_t, int32_t) {
    if (UI_QUESTION("Delete watched vars", "Delete all")) WATCH_DEL(WTCHALL);
}

void LabelClick(int32_t id, int32_t code) {
    if (code == STN_CLICKED) WATCH_SEL(id - ID_WATCH1);
}

}  // namespace

const std::vector<TCOMMAND>& DISPATCH_WATCH_TABLE() {
    static const std::vector<TCOMMAND> table = {
        {536, SetWatched},
        {537, SetWatchedTrace},
        {511, SetWatchedCaret},
        {620, ShowInVars},
        {630, Trace},
        {631, TraceNone},
        {623, Switch},
        {624, Switch},
        {625, Switch},
        {626, Switch},
        {622, Delete},
        {632, DeleteAll},
        {ID_WATCH1, LabelClick},
        {ID_WATCH1 + 1, LabelClick},
        {ID_WATCH1 + 2, LabelClick},
        {ID_WATCH1 + 3, LabelClick},
    };
    return table;
}

}  // namespace sextant
