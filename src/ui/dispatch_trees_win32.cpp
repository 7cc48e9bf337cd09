// The commands of the procedure/variable, procedure and thread trees and the variable under the
// caret: expanding and collapsing, copies of the tree, the text search, the sort order, the
// procedures followed. Window thread.
#include "engine/proc_tracking.h"
#include "inspect/running_vars.h"
#include "inspect/var_select_win32.h"
#include "inspect/var_tree_win32.h"
#include "ui/dispatch_win32.h"

namespace sextant {

namespace {

void ExpandCollapse(int32_t id, int32_t) { PROC_EXPCOL(id == 133 ? 1 : 2); }
void CopyTree(int32_t id, int32_t) { PROCVAR_LIST(id == 545 ? 2 : 3); }
void FindAny(int32_t, int32_t) { PROCVAR_BOX(); }

void Sort(int32_t, int32_t) {
    PROCSORT = 1 - PROCSORT;
    PROC_SH();
}

void Follow(int32_t id, int32_t) { PROC_FLW(id == 550 ? 1 : 2); }
void ShowVar(int32_t, int32_t) { VAR_TIP(1); }

}  // namespace

const std::vector<TCOMMAND>& DISPATCH_TREE_TABLE() {
    static const std::vector<TCOMMAND> table = {
        {133, ExpandCollapse}, {134, ExpandCollapse}, {545, CopyTree}, {546, CopyTree}, {548, FindAny},
        {552, Sort},           {550, Follow},         {551, Follow},   {510, ShowVar},
    };
    return table;
}

}  // namespace sextant
