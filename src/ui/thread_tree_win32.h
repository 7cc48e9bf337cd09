// The commands of the thread tree: the thread and the instance its selected item names, the
// thread run next, the lines of a thread in the source, its procedures located, its check box for
// multi-thread automatic stepping, expanding and collapsing, killing it. Window thread, under the
// engine's lock while the debuggee is stopped.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <string>

namespace sextant {

// The thread of the item selected in the thread tree (its root item's label names it); 0 when
// none matches.
int32_t THREAD_SELECTED();
// "Select next thread to be executed": the selected thread becomes current when it waits at a line.
void THREAD_CHANGE_SELECTED();
// Mode 1 the selected thread's current line, mode 2 the line that created it, shown in the source.
void THREAD_EXECLINE_SHOW(int mode);
// On the procedure item selected in the thread tree: 1 its item in the procedure/variable tree,
// 2 its first line, 3 backtracking, 4 call chaining, 5 its addresses.
void THREAD_PROCLOC(int mode);
// The user clicked the check box of `item`.
void THREAD_CHECK(HTREEITEM item);
// Mode 2 expands the selected thread's chain, mode 1 collapses every thread.
void THREAD_EXPCOL(int mode);

// Source `source`, line `number` (1-based) shown and selected, without colouring.
void SOURCE_LINE_SHOW(int32_t source, int32_t number);
// The text of that line as its pane holds it; "" when the pane holds no known text.
std::string SOURCE_LINE_TEXT(int32_t source, int32_t number);
// The procedure/variable tree shown on its tab, with `item` selected (when not null).
void TVIEWVAR_SHOW(HTREEITEM item);

}  // namespace sextant
