// The commands of the procedure/variable, procedure and thread trees and the variable under the
// caret: expanding and collapsing, copies of the tree, the text search, the sort order, the
// procedures followed. Window thread.
#include "engine/proc_tracking.h"
#include "inspect/running_vars.h"
#include "inspect/var_select_win32.h"
#include "inspect/var_tree_win32.h"
#include "ui/command_ids.h"
#include "ui/dispatch_win32.h"

namespace sextant {

namespace {

void ExpandCollapse(int32_t id, int32_t) { PROC_EXPCOL(id == CMD_COLLAPSE ? 1 : 2); }
void CopyTree(int32_t id, int32_t) { PROCVAR_LIST(id == CMD_COPYALL ? 2 : 3); }
void FindAny(int32_t, int32_t) { PROCVAR_BOX(); }

void Sort(int32_t, int32_t) {
    PROCSORT = 1 - PROCSORT;
    PROC_SH();
}

void Follow(int32_t id, int32_t) { PROC_FLW(id == CMD_FOLLOWALL ? 1 : 2); }
void ShowVar(int32_t, int32_t) { VAR_TIP(1); }

}  // namespace

const std::vector<TCOMMAND>& DISPATCH_TREE_TABLE() {
    static const std::vector<TCOMMAND> table = {
        {CMD_COLLAPSE, ExpandCollapse}, {CMD_EXPAND, ExpandCollapse}, {CMD_COPYALL, CopyTree},
        {CMD_COPYSEL, CopyTree},        {CMD_FINDANY, FindAny},       {CMD_PROCSORT, Sort},
        {CMD_FOLLOWALL, Follow},        {CMD_FOLLOWNONE, Follow},     {CMD_SHOWVAR, ShowVar},
    };
    return table;
}

}  // namespace sextant
