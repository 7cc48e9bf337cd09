// The "Manage dump" dialog: the dump's address typed or stepped, the copy range, the display type
// and base, a memory watch or break on value on the dump's address, and a show/expand window on
// it. Window thread; the dialog is modeless, so it takes the engine's lock for its commands.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>

#include "debuginfo/tables.h"
#include "engine/engine_lock.h"
#include "inspect/brkv_box_win32.h"
#include "inspect/brkv_values.h"
#include "inspect/dump.h"
#include "inspect/dump_win32.h"
#include "engine/memory_cache.h"
#include "inspect/var_select.h"
#include "inspect/watches.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"
#include "ui/ui_tooltips_win32.h"

namespace sextant {

// Runs the modeless dialog that steers the dump. HDUMPBX is set while the dialog exists and null
// otherwise, and the functions called from outside test it. Command sends a control's message to a
// helper that changes the shared dump state and then has the list redrawn through DUMP_SH, after
// DUMP_SET when the type changed. In the other direction, DUMP_BOXSHOW, DUMP_BOXRANGE and
// DUMP_BOXTAKE bring the controls back in line when that state changes on the list's side.
HWND HDUMPBX = nullptr;

namespace {

// The Dec/Hex pair and the three pointer buttons must keep consecutive numbers, as
// CheckRadioButton clears the whole range from first to last.
enum : int {
    ID_ADDRESS = 101,
    ID_FIRST,
    ID_LAST,
    ID_RESET,
    ID_COPY,
    ID_TYPES,
    ID_DEC,
    ID_HEX,
    ID_BACK,
    ID_FORWARD,
    ID_PAGEBACK,
    ID_PAGEFORWARD,
    ID_WATCH,
    ID_BREAK,
    ID_ENLARGE,
    ID_NOPTR,
    ID_PTR1,
    ID_PTR2,
    ID_UDTS,
    ID_TAKEN,
    ID_APPLY,
};

// The main window's "Memory" button: enlarges or reduces the dump area.
constexpr WPARAM CMD_DUMP_ENLARGE = 132;
// 4294967295, the highest 32-bit address, has ten digits.
constexpr size_t ADDRESSDIGITS = 10;
// One line: a field created multi-line stays so, and then tells no change of a text set into it.
constexpr DWORD FIELD_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;

struct TypeItem {
    const char* NAME;
    int32_t TYPE;
};
// The combo box is filled in this order and TypeChosen uses the chosen position as an index here,
// so the box must not sort. Display types 7 and 16 have no entry.
constexpr TypeItem TYPES[] = {{"Integer", 1}, {"Byte", 2},     {"uByte", 3},   {"Short", 5},
                              {"uShort", 6},  {"uInteger", 8}, {"Longint", 9}, {"uLongint", 10},
                              {"Single", 11}, {"Double", 12}};

bool Readable(uint32_t address) {
    uint8_t byte = 0;
    // 0 is refused before the read, since DUMPADR 0 means no dump.
    return address != 0 && MEMCACHE_READ(address, &byte, 1);
}

// A new address is taken only where one byte can be read; the title tells which.
bool Take(HWND box, uint32_t address) {
    if (!Readable(address)) {
        SetWindowTextA(box, "Invalid Memory Address");
        return false;
    }
    SetWindowTextA(box, "Manage Dump");
    // Changed only after the probe, so a refused address leaves the dump where it was.
    DUMPADR = address;
    DUMP_SH();
    return true;
}

void ShowAddress(HWND box) { SetDlgItemTextA(box, ID_ADDRESS, std::to_string(DUMPADR).c_str()); }

// Runs on each EN_CHANGE, so typing 4096 also tries 4, 40 and 409. The field is not rewritten
// here: that would raise EN_CHANGE again and call this function without end.
void AddressTyped(HWND box) {
    char text[32] = {};
    GetDlgItemTextA(box, ID_ADDRESS, text, sizeof text);
    std::string digits(text);
    if (digits.size() > ADDRESSDIGITS) digits.resize(ADDRESSDIGITS);
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
    // Ten digits can exceed 32 bits, as 9999999999 does; such a value becomes 0, which Take
    // refuses, instead of wrapping to another address.
    Take(box, value > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(value));
}

void Move(HWND box, int id) {
    // With a single line shown, "-" and "+" move by one cell, 4 bytes for Integer; otherwise they
    // move by a line of 16. A page is all the lines shown, 128 bytes for 8 of them.
    const uint32_t line = LVNBCOL > 0 && DUMPLIG == 1 ? DUMP_CELLSIZE() : DUMPLINEBYTES;
    const uint32_t page = DUMPLINEBYTES * static_cast<uint32_t>(DUMPLIG > 0 ? DUMPLIG : 1);
    uint32_t address = DUMPADR;
    switch (id) {
        case ID_BACK:
            address -= line;
            break;
        case ID_FORWARD:
            address += line;
            break;
        case ID_PAGEBACK:
            address -= page;
            break;
        default:
            address += page;
            break;
    }
    // Setting the text raises EN_CHANGE inside this command, so AddressTyped takes the same
    // address once more and EngineHold is entered twice on this thread.
    if (Take(box, address)) ShowAddress(box);
}

void TypeChosen(HWND box) {
    const LRESULT at = SendDlgItemMessageA(box, ID_TYPES, CB_GETCURSEL, 0, 0);
    if (at < 0 || at >= static_cast<LRESULT>(std::size(TYPES))) return;
    LVTYP = TYPES[at].TYPE;
    // DUMP_SET comes first because it renews LVNBCOL and the columns that DUMP_SH fills. It also
    // calls DUMP_BOXSHOW, whose CB_SETCURSEL sends no CBN_SELCHANGE, so this does not loop.
    DUMP_SET(DUMPWINDOWS.LIST);
    DUMP_SH();
}

void AddWatched() {
    // WATCH_SAME and WATCH_ADD are not passed the variable, so VARFIND is filled first; what it
    // selected before is overwritten.
    VARFIND.TY = LVTYP;
    VARFIND.PT = 0;
    VARFIND.AD = DUMPADR;
    VARFIND.IV = -1;
    VARFIND.NM = "Memory [" + std::to_string(DUMPADR) + "]<";
    if (WATCH_SAME() == -1) WATCH_ADD(0, -1);
}

void BreakOnMemory(HWND box) {
    // The condition is prepared before the dialog goes, and the next box is opened on OWNER
    // because `box` no longer exists by then.
    BRKV_FROM_MEMORY(DUMPADR, LVTYP);
    DestroyWindow(box);
    BRKV_BOXOPEN(DUMPWINDOWS.OWNER);
}

void Apply(HWND box) {
    if (!DUMPWINDOWS.SHOWEXPAND) return;
    int32_t pt = 0;
    if (IsDlgButtonChecked(box, ID_PTR1) == BST_CHECKED) pt = 1;
    if (IsDlgButtonChecked(box, ID_PTR2) == BST_CHECKED) pt = 2;
    const LRESULT at = SendDlgItemMessageA(box, ID_UDTS, CB_GETCURSEL, 0, 0);
    if (at < 0) return;
    // The item data carries the index into UDT; the list position cannot serve, as Create leaves
    // out unnamed entries.
    const auto type = static_cast<int32_t>(SendDlgItemMessageA(box, ID_UDTS, CB_GETITEMDATA, at, 0));
    DUMPWINDOWS.SHOWEXPAND(DUMPADR, type, pt, "From dump");
}

void Create(HWND box) {
    const UI_SCALE s = UI_DLGSCALE(box);
    auto button = [&](const char* text, int id, double x, double y, double w) {
        UI_BUTTON(text, box, id, s.X(x), s.Y(y), s.X(w), s.Y(11));
    };
    HWND edit =
        UI_EDIT(std::to_string(DUMPADR), box, ID_ADDRESS, s.X(2), s.Y(2), s.X(70), s.Y(10), FIELD_STYLE);
    UI_GROUP(" Copy to clipboard", box, 0, s.X(2), s.Y(14), s.X(116), s.Y(36));
    UI_LABEL("0", box, ID_FIRST, s.X(5), s.Y(23), s.X(55), s.Y(9));
    UI_LABEL("0", box, ID_LAST, s.X(62), s.Y(23), s.X(54), s.Y(9));
    button("Reset", ID_RESET, 5, 35, 30);
    button("Copy to CB", ID_COPY, 40, 35, 45);
    HWND types = UI_COMBOBOX(box, ID_TYPES, s.X(2), s.Y(52), s.X(60), s.Y(100));
    for (const TypeItem& t : TYPES) {
        SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.NAME));
        if (t.TYPE == LVTYP) SendMessageA(types, CB_SETCURSEL, &t - TYPES, 0);
    }
    UI_RADIO("Dec", box, ID_DEC, s.X(66), s.Y(52), s.X(24), s.Y(10));
    UI_RADIO("Hex", box, ID_HEX, s.X(92), s.Y(52), s.X(24), s.Y(10));
    CheckRadioButton(box, ID_DEC, ID_HEX, DUMPDEC == DUMPHEX ? ID_HEX : ID_DEC);
    button("-", ID_BACK, 2, 66, 18);
    button("+", ID_FORWARD, 22, 66, 18);
    button("--", ID_PAGEBACK, 42, 66, 18);
    button("++", ID_PAGEFORWARD, 62, 66, 18);
    HWND enlarge = UI_BUTTON("M", box, ID_ENLARGE, s.X(100), s.Y(66), s.X(18), s.Y(11),
                             DUMPWINDOWS.PICTURE ? WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_BITMAP : 0);
    if (DUMPWINDOWS.PICTURE)
        SendMessageA(enlarge, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(DUMPWINDOWS.PICTURE));
    UI_CREATETOOLTIPS(enlarge, "Enlarge/reduce dump memory");
    button("Add watched", ID_WATCH, 2, 80, 55);
    button("--> Break on mem", ID_BREAK, 60, 80, 58);
    UI_GROUP("Use cell value as pointer or udt beginning", box, 0, s.X(2), s.Y(94), s.X(116), s.Y(54));
    UI_RADIO("No Ptr", box, ID_NOPTR, s.X(5), s.Y(103), s.X(32), s.Y(10));
    UI_RADIO("x1", box, ID_PTR1, s.X(40), s.Y(103), s.X(20), s.Y(10));
    UI_RADIO("x2", box, ID_PTR2, s.X(62), s.Y(103), s.X(20), s.Y(10));
    CheckRadioButton(box, ID_NOPTR, ID_PTR2, ID_NOPTR);
    HWND udts = UI_COMBOBOX(box, ID_UDTS, s.X(5), s.Y(115), s.X(110), s.Y(100));
    for (int32_t t = 1; t <= UDTMAX && t < static_cast<int32_t>(UDT.size()); ++t) {
        if (UDT[t].NM.empty()) continue;
        const LRESULT at = SendMessageA(udts, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(UDT[t].NM.c_str()));
        // CB_ADDSTRING returns where the name landed, so the index is tied to the right item
        // whatever the order of the list.
        SendMessageA(udts, CB_SETITEMDATA, at, t);
    }
    UI_LABEL("If no adr, top left adr", box, ID_TAKEN, s.X(5), s.Y(130), s.X(78), s.Y(9));
    button("Apply", ID_APPLY, 85, 128, 30);
    // Show/expand windows are a subsystem of their own: without one, nothing can be applied.
    EnableWindow(GetDlgItem(box, ID_APPLY), DUMPWINDOWS.SHOWEXPAND ? TRUE : FALSE);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
}

void Command(HWND box, int id, int code) {
    switch (id) {
        case ID_ADDRESS:
            if (code == EN_CHANGE) AddressTyped(box);
            break;
        case ID_RESET:
            COPYBEG = COPYEND = COPYCOL = DUMPNONE;
            DUMP_BOXRANGE();
            break;
        case ID_COPY:
            DUMP_COPY();
            break;
        case ID_TYPES:
            if (code == CBN_SELCHANGE) TypeChosen(box);
            break;
        case ID_DEC:
        case ID_HEX:
            if (code == BN_CLICKED) {
                // The base changes neither the cell size nor the columns, so DUMP_SH is enough
                // without DUMP_SET.
                DUMPDEC = id == ID_HEX ? DUMPHEX : 0;
                DUMP_SH();
            }
            break;
        case ID_BACK:
        case ID_FORWARD:
        case ID_PAGEBACK:
        case ID_PAGEFORWARD:
            Move(box, id);
            break;
        case ID_WATCH:
            AddWatched();
            break;
        case ID_BREAK:
            BreakOnMemory(box);
            break;
        case ID_ENLARGE:
            if (DUMPWINDOWS.OWNER) SendMessageA(DUMPWINDOWS.OWNER, WM_COMMAND, CMD_DUMP_ENLARGE, 0);
            break;
        case ID_APPLY:
            Apply(box);
            break;
        case IDCANCEL:
            // A modeless dialog is ended with DestroyWindow; EndDialog is for modal ones.
            DestroyWindow(box);
            break;
        default:
            break;
    }
}

// The program's one tooltip window keeps a tool per control: the "M" button's goes with the dialog.
void ForgetTooltip(HWND box) {
    if (!UI_HTOOLTIP) return;
    // The tool is identified by the pair hwnd and uId. WM_DESTROY reaches the dialog before its
    // children are destroyed, so the button's handle can still be fetched here.
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = box;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(box, ID_ENLARGE));
    SendMessageW(UI_HTOOLTIP, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

INT_PTR CALLBACK DumpBox(HWND box, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            // Set before DUMP_BOXRANGE, which does nothing while it is null.
            HDUMPBX = box;
            Create(box);
            DUMP_BOXRANGE();
            // FALSE because Create has set the focus itself; TRUE would let the dialog manager
            // give it to a control of its own choice.
            return FALSE;
        case WM_COMMAND: {
            EngineHold hold;
            Command(box, LOWORD(wparam), HIWORD(wparam));
            return TRUE;
        }
        case WM_CLOSE:
            DestroyWindow(box);
            return TRUE;
        case WM_DESTROY:
            ForgetTooltip(box);
            HDUMPBX = nullptr;
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void DUMP_BOXOPEN() {
    if (HDUMPBX) return;
    UI_DIALOG(DumpBox, "Manage dump", DUMPWINDOWS.OWNER, 283, 25, 120, 150);
}

void DUMP_BOXSHOW() {
    HWND box = HDUMPBX;
    if (!box) return;
    // -1 clears the selection, which is what types 7 and 16 get, having no entry in TYPES.
    LRESULT shown = -1;
    for (const TypeItem& t : TYPES)
        if (t.TYPE == LVTYP) shown = &t - TYPES;
    SendDlgItemMessageA(box, ID_TYPES, CB_SETCURSEL, static_cast<WPARAM>(shown), 0);
    CheckRadioButton(box, ID_DEC, ID_HEX, DUMPDEC == DUMPHEX ? ID_HEX : ID_DEC);
    DUMP_BOXRANGE();
}

void DUMP_BOXRANGE() {
    HWND box = HDUMPBX;
    if (!box) return;
    SetDlgItemTextA(box, ID_FIRST, std::to_string(DUMP_COPYFIRST()).c_str());
    SetDlgItemTextA(box, ID_LAST, std::to_string(DUMP_COPYLAST()).c_str());
}

// Moves the dump even with no dialog open. The address is not probed first as in Take, but with
// the dialog open ShowAddress raises EN_CHANGE, and AddressTyped then probes it and sets the
// title.
void DUMP_BOXTAKE(uint32_t address) {
    HWND box = HDUMPBX;
    DUMPADR = address;
    DUMP_SH();
    if (!box) return;
    SetDlgItemTextA(box, ID_TAKEN, std::to_string(address).c_str());
    ShowAddress(box);
}

}  // namespace sextant
