// The show/expand windows on real controls: opening one for a selection, for a function's
// result or for memory seen as a type, their buttons, closing and arranging them. Window thread.
#pragma once

#include <windows.h>

#include <cstdint>

namespace sextant {

// Control ids of a window, for the tests and the commands that press its buttons.
enum : int {
    ID_SHW_WATCH = 101,
    ID_SHW_DUMP,
    ID_SHW_EDIT,
    ID_SHW_STRING,
    ID_SHW_NEW,
    ID_SHW_REPLACE,
    ID_SHW_CLOSEALL,
    ID_SHW_ARRANGE,
    ID_SHW_ABOUT,
    ID_SHW_UPDATE,
    ID_SHW_SETINDEX,
    ID_SHW_MINUS,
    ID_SHW_PLUS,
    ID_SHW_TREE,
};

// Opens a window for the selection of `tree` (the variable tree, the watch tree or a show/expand
// tree); with a null tree, for VARFIND as the caller filled it: the memory dump hands memory over
// this way (name, type, pointer level, address, IV = -1).
void SHWEXP_NEW(HWND tree);
// Closes every window.
void SHWEXP_DEL();
// With two windows or more: window i moves to (500 + 20 i, 500 + 20 i), keeping its size.
void SHWEXP_ARRANGE();
// The slot whose tree is `tree`, 0 when none.
int32_t SHWEXP_OF_TREE(HWND tree);
// VARFIND from the line selected in a show/expand tree: the line's index, 0 when none matches.
int32_t SHWEXP_VARFIND(HWND tree);

// The buttons "Dump" and "Edit" hand the selected line (in VARFIND) to the memory dump and the
// value editor; each stays gray until its subsystem sets it.
extern void (*SHWEXP_DUMP)();
extern void (*SHWEXP_EDIT)();

}  // namespace sextant
