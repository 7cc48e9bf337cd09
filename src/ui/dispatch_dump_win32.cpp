// The commands of the memory dump, break on value and the value editor: dumps of the selected
// variable or watch, editing a value, the break-on-value condition from the variable tree and its
// label. Window thread.
#include "engine/brkv.h"
#include "inspect/brkv_box_win32.h"
#include "inspect/dump_win32.h"
#include "inspect/value_edit_win32.h"
#include "inspect/var_select_win32.h"
#include "ui/dispatch_win32.h"
#include "ui/main_window_win32.h"

namespace sextant {

namespace {

void VariableDump(int32_t id, int32_t) { VAR_DUMP(TVIEWVAR, id == 547 ? 1 : 0); }
void WatchDump(int32_t, int32_t) { VAR_DUMP(TVIEWWCH, 0); }

void EditVariable(int32_t id, int32_t) {
    if (VAR_FIND2(id == 629 ? TVIEWWCH : TVIEWVAR) != -1) EDIT_OPEN(WINDMAIN);
}

void BreakOnValue(int32_t, int32_t) { BRKV_SET(1, WINDMAIN, TVIEWVAR); }

void BreakLabel(int32_t, int32_t code) {
    if (code == STN_CLICKED && BRKV_ACTIVE()) BRKV_SET(2, WINDMAIN, TVIEWVAR);
}

}  // namespace

const std::vector<TCOMMAND>& DISPATCH_DUMP_TABLE() {
    static const std::vector<TCOMMAND> table = {
        {530, VariableDump}, {547, VariableDump}, {621, WatchDump},      {531, EditVariable},
        {629, EditVariable}, {532, BreakOnValue}, {ID_BRKV, BreakLabel},
    };
    return table;
}

}  // namespace sextant
