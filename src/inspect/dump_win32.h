// The memory dump on its list view: the columns of the display type, the lines filled, the clicks
// on cells and headers, the copy to the clipboard, the dump of a selected variable, and the
// "Manage dump" dialog. Window thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace sextant {

// What the dump needs of the windows above it, given by the main window when it is built.
struct TDUMPWINDOWS {
    HWND LIST = nullptr;        // the dump's list view (LISTVIEW1)
    HWND OWNER = nullptr;       // the main window: owner of the dialogs, receiver of the "M" button's command
    HWND TREEVAR = nullptr;     // the procedure/variable tree
    HBITMAP PICTURE = nullptr;  // the "M" button's picture: the main window's "Memory" button's
    // The input box: its answer for a title, the value shown and the type it checks ("" = cancelled).
    std::function<std::string(const std::string& title, const std::string& value, uint8_t type)> INPUT;
    // A show/expand window on memory (address, type, pointer level, name); unset, "Apply" is grayed.
    std::function<void(uint32_t address, int32_t type, int32_t pt, const std::string& name)> SHOWEXPAND;
};
extern TDUMPWINDOWS DUMPWINDOWS;

extern HWND HDUMPBX;  // the "Manage dump" dialog while it is open

// Modifier keys of a click.
constexpr unsigned DUMPKEY_ALT = 1, DUMPKEY_CTRL = 2, DUMPKEY_SHIFT = 4;
// A click on the list: its line (0-based, -1 for a column header) and column (0 address, 1..LVNBCOL
// values, LVNBCOL + 1 characters).
struct TDUMPCLICK {
    int32_t LINE = -1;
    int32_t COL = 0;
    unsigned KEYS = 0;
};

// The columns rebuilt for LVTYP ("ADDRESS", "+00".., "ASCII"), and the dialog rebuilt if open.
void DUMP_SET(HWND list);
// Every line refilled from DUMPADR.
void DUMP_SH();
// The selected item of `tree` (variable or watch tree) dumped; `pointed` 1: the memory it points to.
void VAR_DUMP(HWND tree, int pointed);
// The same for the selection already in VARFIND (a line of a show/expand window).
void DUMP_VARFIND(int pointed);
// A click on a cell, and on a header or the address or character column.
void DUMP_UPDATE(const TDUMPCLICK& click);
void DUMP_SEL(const TDUMPCLICK& click);
void DUMP_SPE(const TDUMPCLICK& click);
// The copy range put on the clipboard.
void DUMP_COPY();
// Opens the "Manage dump" dialog unless it is open.
void DUMP_BOXOPEN();
// The dialog shows the display type, the base and the copy range of now.
void DUMP_BOXSHOW();
// The dialog's range labels show the copy range.
void DUMP_BOXRANGE();
// The dialog takes the cell address chosen by Alt+click.
void DUMP_BOXTAKE(uint32_t address);
// The dump pointed at `address` with display type `lvtyp`, columns rebuilt and refilled.
void DUMP_AT(uint32_t address, int32_t lvtyp);

// The list's notifications (column click, click) while a dump is shown and a debuggee runs.
void DUMP_NOTIFY(const NMHDR& header, LPARAM lparam);

}  // namespace sextant
