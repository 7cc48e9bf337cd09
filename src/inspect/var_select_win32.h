// Selection from the variable tree, the variable under the caret of the source view, and the text
// search in the variable tree with its small modeless box. Window thread.
#pragma once

#include <windows.h>

#include <string>

namespace sextant {

// The find box of the source view or of the variable tree, null while closed: only one is open.
extern HWND HFINDBX;

// The tab of the trees shows tab `index` with its tree, as choosing the tab does.
void TREE_TAB_SHOW(int index, HWND tree);
// Fills VARFIND from the selection of `tree` and returns its index in its source; -1 (after a
// message for the variable tree) when there is no usable selection. The variable tree gives the
// VRR index, the watch tree 0; the show/expand trees are answered by their own subsystem.
int32_t VAR_FIND2(HWND tree);
// The VRR index of the variable selected in TVIEWVAR, negated for a field; 0 after a message when
// nothing usable is selected.
int32_t VAR_FIND();
// The word at the caret of the current source pane: mode 1 shows its running variable in the
// variable tree; mode 2 shows the watch tab and selects the variable for a watch (VAR_FIND2).
// The running variable's row, or -1 after a message.
int32_t VAR_TIP(int mode);
// Selects the next item of TVIEWVAR after the selected one whose text holds `text` (case
// sensitive) and gives the tree the focus; past the last item the first root is selected.
void PROCVAR_FIND(const std::string& text);
// Opens the box "Find any text (sensitive!!)" unless a find box is open.
void PROCVAR_BOX();

}  // namespace sextant
