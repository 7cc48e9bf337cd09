// The tree helpers on real tree-view controls (TREE_ADDITEM, TREE_UPDITEM and the operations of
// the view seam), the list of all procedures in TVIEWPRC, expanding and collapsing the instances,
// and the listing of the variable tree as indented text. The debug thread reaches the controls
// through synchronous messages; the listing and the procedure list run on the window thread.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "core/view.h"

namespace sextant {

// The seam's handles as the control's: TREE_LAST and TREE_FIRST become TVI_LAST and TVI_FIRST.
HTREEITEM TREE_ITEM(TVHANDLE item);
HTREEITEM TREE_AFTER(TVHANDLE after);

// A new item with `text` under `parent` (null = a root) after `after` (an item, TVI_FIRST, TVI_LAST;
// null appends), image 0 and no data; `parent` is collapsed. Null when the control refused.
HTREEITEM TREE_ADDITEM(HTREEITEM parent, const std::string& text, HTREEITEM after, HWND tree);
void TREE_UPDITEM(HTREEITEM item, const std::string& text, HWND tree);
// The item's text, at most 98 characters.
std::string TREE_GETTEXT(HWND tree, HTREEITEM item);
// The item's check box (state image 1 or 2).
void TREE_SETCHECK(HWND tree, HTREEITEM item, int state);
// The next item depth first: the first child, else the next sibling, else the next sibling of the
// nearest ancestor that has one; null after the last.
HTREEITEM TREE_NEXT(HWND tree, HTREEITEM item);

// Rebuilds TVIEWPRC: every procedure with its text (PROC_SHTEXT), its check box from PROC[p].ST,
// the roots sorted by text.
void PROC_SH();
// Collapses (code 1) or expands (code 2) the items of PROCR[0..PROCRNB].
void PROC_EXPCOL(int code);

// The lines of a listing of `tree` (4 blanks per level and the item's text): from `start` and
// everything below it, or the whole tree when `start` is null.
std::vector<std::string> TREE_LISTING(HWND tree, HTREEITEM start);
// The variable tree to the clipboard: mode 2 the whole tree, 3 the selected item and what is
// below it (modes 0 and 1, the same to the log, come with the log).
void PROCVAR_LIST(int mode);
// Plain text to the clipboard through a hidden edit control; false when it could not be made.
bool CLIPBOARD_PUT(const std::string& text);

}  // namespace sextant
