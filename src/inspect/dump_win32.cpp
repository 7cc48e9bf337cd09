// The memory dump on its list view: columns, lines, clicks, copies and the dump of a variable.
// Window thread, while the debuggee is stopped (the main window's commands hold the engine's lock).
#include "inspect/dump_win32.h"

#include <commctrl.h>

#include <vector>

#include "core/debuggee_memory.h"
#include "core/messages.h"
#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/memory_cache.h"
#include "inspect/dump.h"
#include "inspect/running_vars.h"
#include "inspect/var_select.h"
#include "inspect/var_select_win32.h"

namespace sextant {

// Shows the dump in a list view and answers its clicks. DUMP_NOTIFY turns a list notification into
// line, column and keys, and DUMP_UPDATE picks the action from them: move the dump, edit a cell,
// mark a copy range or hand a cell's address to the dialog. DUMP_SET builds the columns for LVTYP
// and empties the list, and DUMP_SH fills it from DUMP_LINES, so a change of type needs both in
// that order and a change of address only DUMP_SH. DUMPWINDOWS holds the handles and callbacks
// they use.
TDUMPWINDOWS DUMPWINDOWS;

namespace {

constexpr int ADDRESS_WIDTH = 100;
constexpr int ASCII_WIDTH = 125;
// A 64-bit integer needs up to 20 characters; a text longer than 24 would be cut when CellText
// reads it back for Edit.
constexpr int CELLTEXTMAX = 24;

void Column(HWND list, int index, const std::string& heading, int width) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<char*>(heading.c_str());
    column.cx = width;
    // The subitem number equals the column index, which lets a hit test's column be read as 0 for
    // the address, 1 to LVNBCOL for values and LVNBCOL + 1 for ASCII.
    column.iSubItem = index;
    SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

void SetCell(HWND list, int line, int col, const std::string& text) {
    LVITEMA item{};
    item.iSubItem = col;
    item.pszText = const_cast<char*>(text.c_str());
    SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&item));
}

std::string CellText(HWND list, int line, int col) {
    char text[CELLTEXTMAX + 1] = {};
    LVITEMA item{};
    item.iSubItem = col;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&item));
    return text;
}

bool ValueColumn(int32_t col) { return col >= 1 && col <= LVNBCOL; }
bool CharColumn(int32_t col) { return col == LVNBCOL + 1; }

// Ctrl+click: the dump follows the line's address or the address a 32-bit cell holds.
void Follow(const TDUMPCLICK& click) {
    if (click.COL == 0) {
        DUMPADR += DUMPLINEBYTES * static_cast<uint32_t>(click.LINE);
    } else if (LVTYP == 1 || LVTYP == 7 || LVTYP == 8) {
        uint32_t target = 0;
        // The cell's address is counted from the present DUMPADR, so this has to come before the
        // assignment below.
        MEMCACHE_READ(DUMP_CELLADR(click.LINE, click.COL), &target, 4);
        DUMPADR = target;
    } else {
        UI_MESSAGE("Changing address for memory dump", "Only possible with integer and uinteger");
        return;
    }
    DUMP_SH();
}

// No modifier on a value cell: the value typed is written into the cell.
void Edit(const TDUMPCLICK& click, const std::string& text) {
    if (!DUMPWINDOWS.INPUT) return;
    const uint32_t address = DUMP_CELLADR(click.LINE, click.COL);
    const std::string title = "Changing value in memory : Adr=" + std::to_string(address) +
                              " (Line=" + std::to_string(click.LINE + 1) +
                              " / Column=" + std::to_string(click.COL) + ")";
    const std::string answer = DUMPWINDOWS.INPUT(title, text, static_cast<uint8_t>(LVTYP));
    if (answer.empty()) return;
    std::vector<uint8_t> bytes;
    if (!DUMP_CELLBYTES(LVTYP, answer, bytes)) {
        UI_MESSAGE("Changing boolean value", "Authorized value only 0 or 1");
        return;
    }
    if (DebuggeeMemory* memory = DBGMEM()) memory->write(address, bytes.data(), bytes.size());
    // The cache may still hold the bytes from before the write, so it is dropped ahead of both
    // redraws. The cell then shows what memory holds, not what was typed: 70000 in a uShort cell
    // comes back as 4464.
    MEMCACHE_DROP();
    VAR_SH();
    DUMP_SH();
}

}  // namespace

void DUMP_SET(HWND list) {
    if (!list) return;
    const TDUMPCOLS cols = DUMP_COLUMNS(LVTYP);
    LVNBCOL = cols.COUNT;
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    // Deleting column 0 moves the others down, so this repeats until the call fails with no column
    // left.
    while (SendMessageA(list, LVM_DELETECOLUMN, 0, 0)) {
    }
    Column(list, 0, "ADDRESS", ADDRESS_WIDTH);
    for (int32_t j = 1; j <= LVNBCOL; ++j) Column(list, j, DUMP_HEADING(j, LVNBCOL), cols.WIDTH);
    Column(list, LVNBCOL + 1, "ASCII", ASCII_WIDTH);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    DUMP_BOXSHOW();
}

void DUMP_SH() {
    HWND list = DUMPWINDOWS.LIST;
    if (!list || DUMPADR == 0) return;
    const std::vector<TDUMPLINE> lines = DUMP_LINES();
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    bool error = false;
    for (size_t l = 0; l < lines.size(); ++l) {
        const TDUMPLINE& line = lines[l];
        const std::string address = std::to_string(line.AD);
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(l);
        item.pszText = const_cast<char*>(address.c_str());
        // The row is created with its address as column 0; SetCell can fill the other columns only
        // after that.
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        for (size_t j = 0; j < line.CELLS.size(); ++j)
            SetCell(list, static_cast<int>(l), static_cast<int>(j) + 1, line.CELLS[j]);
        SetCell(list, static_cast<int>(l), LVNBCOL + 1, line.ASCII);
        // Collected over all lines so that one message, shown after drawing is switched back on,
        // stands for however many lines failed.
        error = error || line.BADFORMAT;
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    if (error) UI_MESSAGE(DUMP_FORMAT_CAPTION, DUMP_FORMAT_TEXT);
}

void DUMP_AT(uint32_t address, int32_t lvtyp) {
    DUMPADR = address;
    LVTYP = lvtyp;
    DUMP_SET(DUMPWINDOWS.LIST);
    DUMP_SH();
}

// VAR_FIND2 runs first because DUMP_VARFIND works on VARFIND; a result of -1 leaves the dump
// unchanged.
void VAR_DUMP(HWND tree, int pointed) {
    if (VAR_FIND2(tree) == -1) return;
    DUMP_VARFIND(pointed);
}

void DUMP_VARFIND(int pointed) {
    uint32_t address = VARFIND.AD;
    if (pointed == 1) {
        if (VARFIND.PT == 0) {
            UI_MESSAGE("Dumping pointed data", "The selected variable is not a pointer");
            return;
        }
        // The variable's address is replaced by the pointer stored there. PT stays nonzero, so
        // DUMP_TYPEOF still gives uInteger for the data pointed to.
        MEMCACHE_READ(address, &address, 4);
    }
    const int32_t ty = VARFIND.TY;
    const bool enumeration =
        ty >= 1 && ty <= UDTMAX && ty < static_cast<int32_t>(UDT.size()) && UDT[ty].EN != 0;
    bool descriptor = false;
    const int32_t lvtyp = DUMP_TYPEOF(ty, VARFIND.PT, enumeration, descriptor);
    // The first four bytes of the descriptor are taken as the address of the characters, and the
    // dump starts there.
    if (descriptor) MEMCACHE_READ(address, &address, 4);
    DUMP_AT(address, lvtyp);
}

void DUMP_UPDATE(const TDUMPCLICK& click) {
    HWND list = DUMPWINDOWS.LIST;
    if (!list || click.LINE < 0) return;
    const std::string text = CellText(list, click.LINE, click.COL);
    ListView_SetItemState(list, click.LINE, 0, LVIS_SELECTED | LVIS_FOCUSED);
    // The order of the tests ranks the keys: Alt beats Shift, and Shift beats Ctrl. Shift on the
    // ASCII column marks a range because it is tested before the refusal, and Edit is reached only
    // with none of the three keys down.
    if (click.KEYS & DUMPKEY_ALT) {
        DUMP_SPE(click);
    } else if ((click.KEYS & DUMPKEY_SHIFT) || (click.KEYS == 0 && click.COL == 0)) {
        DUMP_SEL(click);
    } else if (CharColumn(click.COL)) {
        UI_MESSAGE("Change value error", "Not possible with this column");
    } else if (click.KEYS & DUMPKEY_CTRL) {
        Follow(click);
    } else if (ValueColumn(click.COL)) {
        Edit(click, text);
    }
}

void DUMP_SEL(const TDUMPCLICK& click) {
    // Opened first so that DUMP_BOXRANGE has labels to write to.
    DUMP_BOXOPEN();
    if (click.LINE < 0) {
        COPYBEG = 0;
        COPYEND = DUMPLIG - 1;
    } else if (click.COL == 0 || CharColumn(click.COL)) {
        if (COPYBEG == DUMPNONE) {
            COPYBEG = COPYEND = click.LINE;
        } else if (click.LINE < COPYBEG) {
            UI_MESSAGE("Copy dump", "Error : upper limit < lower limit");
            return;
        } else {
            COPYEND = click.LINE;
        }
    } else {
        COPYBEG = COPYEND = click.LINE;
        COPYCOL = click.COL;
    }
    DUMP_BOXRANGE();
}

void DUMP_SPE(const TDUMPCLICK& click) {
    if (!ValueColumn(click.COL)) {
        UI_MESSAGE("Special address", "Not possible on this column, only cell data");
        return;
    }
    // Worked out before DUMP_BOXTAKE moves DUMPADR to this cell; afterwards the same line and
    // column would name another address.
    const uint32_t address = DUMP_CELLADR(click.LINE, click.COL);
    VARFIND.AD = address;
    VARFIND.NM = "memory " + std::to_string(address);
    DUMP_BOXOPEN();
    DUMP_BOXTAKE(address);
}

void DUMP_COPY() {
    const std::string text = DUMP_COPYTEXT(DUMP_LINES());
    if (text.empty()) return;
    // Through a hidden edit control, as every copy of the program goes to the clipboard.
    HWND edit = CreateWindowExA(0, "edit", "", ES_MULTILINE | ES_AUTOHSCROLL, 0, 0, 0, 0, DUMPWINDOWS.OWNER,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!edit) return;
    SetWindowTextA(edit, text.c_str());
    // WM_COPY takes only the selected text, so all of it is selected first.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_COPY, 0, 0);
    DestroyWindow(edit);
}

void DUMP_NOTIFY(const NMHDR& header, LPARAM lparam) {
    if (DUMPADR == 0 || PRUN == 0) return;
    unsigned keys = 0;
    if (GetKeyState(VK_MENU) < 0) keys |= DUMPKEY_ALT;
    if (GetKeyState(VK_CONTROL) < 0) keys |= DUMPKEY_CTRL;
    if (GetKeyState(VK_SHIFT) < 0) keys |= DUMPKEY_SHIFT;
    if (header.code == LVN_COLUMNCLICK) {
        const auto* view = reinterpret_cast<const NMLISTVIEW*>(lparam);
        // Line -1 stands for a heading, which DUMP_SEL takes as all the lines shown.
        DUMP_SEL({-1, view->iSubItem, keys});
    } else if (header.code == NM_CLICK) {
        const auto* item = reinterpret_cast<const NMITEMACTIVATE*>(lparam);
        LVHITTESTINFO hit{};
        hit.pt = item->ptAction;
        // Hit testing the click point gives the column as well as the line; a click below the last
        // line yields -1 and is dropped.
        SendMessageA(header.hwndFrom, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.iItem < 0) return;
        DUMP_UPDATE({hit.iItem, hit.iSubItem, keys});
    }
}

}  // namespace sextant
