// The command table: the groups merged into one lookup by command id. Window thread.
#include "ui/dispatch_win32.h"

#include <richedit.h>

#include <algorithm>
#include <unordered_map>

#include "sourceview/source_panes.h"
#include "ui/main_window_win32.h"

namespace sextant {

namespace {

using Handler = void (*)(int32_t, int32_t);

// Merged once, on first use. emplace keeps the row already present, so for an id listed in two
// groups the earlier group in this list wins.
const std::unordered_map<int32_t, Handler>& Table() {
    static const std::unordered_map<int32_t, Handler> table = [] {
        std::unordered_map<int32_t, Handler> t;
        for (const auto* group : {&DISPATCH_RUN_TABLE(), &DISPATCH_FILE_TABLE(), &DISPATCH_WINDOW_TABLE(),
                                  &DISPATCH_SOURCE_TABLE(), &DISPATCH_TREE_TABLE(), &DISPATCH_BOX_TABLE(),
                                  &DISPATCH_WATCH_TABLE(), &DISPATCH_MARKS_TABLE(), &DISPATCH_INSPECT_TABLE(),
                                  &DISPATCH_TOOLS_TABLE(), &DISPATCH_DUMP_TABLE(), &DISPATCH_THREAD_TABLE()})
            for (const TCOMMAND& c : *group) t.emplace(c.ID, c.RUN);
        return t;
    }();
    return table;
}

}  // namespace

// True means a handler was called, not that it acted: many return at once when the debuggee is not
// stopped or the code is not theirs.
bool DISPATCH(int32_t id, int32_t code) {
    const auto& table = Table();
    auto it = table.find(id);
    if (it == table.end() || !it->second) return false;
    it->second(id, code);
    return true;
}

bool DISPATCH_HAS(int32_t id) { return Table().count(id) != 0; }

int32_t CARET_LINE() {
    // Read once, so the null test and both messages concern the same window even if the current
    // pane changes.
    HWND pane = RICHEDITCUR;
    if (!pane) return -1;
    CHARRANGE selection{};
    SendMessageA(pane, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    return static_cast<int32_t>(SendMessageA(pane, EM_EXLINEFROMCHAR, 0, selection.cpMin));
}

// Tests the same pane as CARET_LINE, so without one both give -1.
int32_t SHOWN_SOURCE() { return RICHEDITCUR ? SHWTAB.load() : -1; }

}  // namespace sextant
