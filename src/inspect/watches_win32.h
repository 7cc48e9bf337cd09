// The watch commands on the real windows: setting a watch from the selection (with the dialog for
// a value already watched), tracing with its questions, showing the watched variable, and the
// selection in the watch tree. Window thread.
#pragma once

#include <windows.h>

#include <cstdint>

namespace sextant {

// The dialog offering another representation of a value already watched, null while closed.
extern HWND HWTCHBX;

// Sets a watch on VARFIND: a new slot, or the dialog when the value is watched already.
void WATCH_SET();
// Selects the variable of the variable tree, sets a watch on it and traces it.
void WATCH_ADDTR();
// Opens the settings dialog, asked for when a trace finds no log output; installed by the
// program's top (the dialog is the user interface's). Unset, the question is not asked.
extern void (*WATCH_SETTINGS_OPEN)();
// Toggles tracing of `slot` (WTCHALL: stops every trace), with the questions about the log.
void WATCH_TRACE(int32_t slot);
// Shows the watched variable in the variable tree.
void WATCH_SEL(int32_t slot);
// The slot of the item selected in the watch tree; -1 when none.
int32_t WATCH_FIND();
// The watch dialog for slot WTCHIDX, modal.
void WATCH_BOX();

}  // namespace sextant
