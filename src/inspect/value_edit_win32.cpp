// The value editor's dialog. Window thread, from the main window's commands (under the engine's
// lock) while the debuggee is stopped; nothing is written before "Apply".
#include "inspect/value_edit_win32.h"

#include <commctrl.h>

#include <vector>

#include "core/debuggee_memory.h"
#include "core/messages.h"
#include "debuginfo/tables.h"
#include "engine/memory_cache.h"
#include "inspect/dump.h"
#include "inspect/dump_win32.h"
#include "inspect/running_vars.h"
#include "inspect/value_edit.h"
#include "inspect/value_format.h"
#include "inspect/value_ranges.h"
#include "inspect/var_select.h"
#include "inspect/var_tree_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"

namespace sextant {

namespace {

// Runs the modal dialog that changes one variable of the stopped debuggee. EDIT_OPEN turns away
// strings and records, and EDIT_BOX passes the messages on: Create builds the controls from
// VARFIND, Typed checks each change of a field, and Apply writes the text typed last and redraws
// the views. They share `edit`, whose VFLAG names the field to be written, with 0 blocking Apply.
// VARFIND must stay on the same variable while the dialog is open, since it is read again at every
// step.
enum : int { ID_APPLY = 1, ID_CANCEL = 2, ID_PTRDUMP = 3, ID_EDIT1 = 101, ID_EDIT2 = 102 };

constexpr size_t LINETEXTMAX = 300;
// One line: a field created multi-line stays so, and then tells no change of a text set into it.
constexpr DWORD FIELD_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr size_t POINTEDTEXTMAX = 90;
constexpr int TYPEDMAX = 24;
constexpr int32_t TYPE_BOOLEAN = 16;
constexpr int32_t TYPE_ADDRESS = 7;  // a pointer itself, and an enumeration: 4 bytes unsigned
constexpr int32_t TYPE_POINTER = 8;  // a pointer written

// The editor's state while it is open.
struct EditState {
    std::string TXT;       // the text typed last
    uint32_t ADR = 0;      // the address a pointer finally points to, 0 when null
    int VFLAG = 0;         // field edited last: 0 none or refused, 1 the value, 2 the pointed value
    bool POINTED = false;  // the pointed value has a field
};
// One instance is enough because the dialog is modal. Create resets it, so that text typed for one
// variable cannot be applied to the next.
EditState edit;

bool IsEnum(int32_t ty) {
    // The range tests come first, so that UDT is indexed only within its entries.
    return ty >= 1 && ty <= UDTMAX && ty < static_cast<int32_t>(UDT.size()) && UDT[ty].EN != 0;
}
bool IsText(int32_t ty) { return ty == 4 || ty == 13 || ty == 14 || ty == 15; }

// The pointer's chain: one label per level, each with the address read at that level.
void PointerChain(HWND box, const UI_SCALE& s) {
    const int32_t levels = EDIT_LEVELS(VARFIND.PT);
    uint32_t address = VARFIND.AD;
    for (int32_t level = 0; level < levels; ++level) {
        // Starts at 0, so that a level that cannot be read counts as a null pointer. With two
        // levels, 1000 holding 2000 and 2000 holding 3000, the loop ends with address 3000.
        uint32_t next = 0;
        MEMCACHE_READ(address, &next, 4);
        address = next;
        UI_LABEL(std::to_string(address), box, 0, s.X(2), s.Y(20), s.X(50), s.Y(10));
    }
    edit.ADR = address;
    // On null neither the second field nor the "Ptr dump" button is created, so Apply and
    // PointedDump do not get to use a zero edit.ADR.
    if (address == 0) {
        UI_LABEL("Null address, Nothing to display", box, 0, s.X(65), s.Y(20), s.X(150), s.Y(10));
        return;
    }
    const int32_t ty = VARFIND.TY;
    std::string text;
    if (VARFIND.PT <= 200) {
        // Pointer level 0 makes VAR_SH2 show the value at the final address, not one more pointer.
        const std::string shown = VAR_SH2(ty, address, 0, "");
        const size_t eq = shown.find('=');
        text = eq == std::string::npos ? "" : shown.substr(eq + 1, POINTEDTEXTMAX);
        // Converted here so that the label shows 0 or 1 too; EDIT_FIELDTEXT is therefore told
        // below that the text is no Boolean.
        if (ty == TYPE_BOOLEAN) text = text == "False" ? "0" : "1";
    } else {
        text = PROC_NAME(address);
    }
    UI_LABEL(text, box, 0, s.X(65), s.Y(20), s.X(150), s.Y(10));
    edit.POINTED = IsEnum(ty) || (!IsText(ty) && VARFIND.PT < 200);
    // EDIT_FIELDTEXT takes what follows an "=", so one is put back in front of the text.
    if (edit.POINTED)
        UI_EDIT(EDIT_FIELDTEXT("=" + text, false), box, ID_EDIT2, s.X(275), s.Y(20), s.X(70), s.Y(10),
                FIELD_STYLE);
    UI_BUTTON("Ptr dump", box, ID_PTRDUMP, s.X(130), s.Y(32), s.X(36), s.Y(10));
}

void Create(HWND box) {
    const UI_SCALE s = UI_DLGSCALE(box);
    edit = EditState{};
    HWND tree = reinterpret_cast<HWND>(VARFIND.TV);
    const std::string line =
        TREE_GETTEXT(tree, reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(VARFIND.TL)))
            .substr(0, LINETEXTMAX);
    UI_LABEL(line, box, 0, s.X(2), s.Y(2), s.X(250), s.Y(10));
    // A pointer to a Boolean has an address on its line, which must not be turned into 1, hence
    // the test of PT.
    HWND field = UI_EDIT(EDIT_FIELDTEXT(line, VARFIND.PT == 0 && VARFIND.TY == TYPE_BOOLEAN), box, ID_EDIT1,
                         s.X(275), s.Y(2), s.X(70), s.Y(10), FIELD_STYLE);
    if (VARFIND.PT != 0) PointerChain(box, s);
    UI_BUTTON("Apply", box, ID_APPLY, s.X(170), s.Y(32), s.X(36), s.Y(10));
    UI_BUTTON("Cancel", box, ID_CANCEL, s.X(210), s.Y(32), s.X(36), s.Y(10));
    // Comes after PointerChain, which still needs the enumeration's own type to name the item.
    // From here on the check, the write and the dump treat the value as the 4-byte type 7.
    if (IsEnum(VARFIND.TY)) VARFIND.TY = TYPE_ADDRESS;
    SendMessageA(field, EM_SETSEL, 0, -1);
    SetFocus(field);
}

void Typed(HWND box, int id) {
    char text[TYPEDMAX + 1] = {};
    GetDlgItemTextA(box, id, text, sizeof text);
    edit.TXT = text;
    edit.VFLAG = id == ID_EDIT1 ? 1 : 2;
    // The first field of a pointer holds an address and is checked as one; otherwise the type of
    // the value itself, or of the pointed value, sets the range.
    const int32_t type = id == ID_EDIT1 && VARFIND.PT != 0 ? TYPE_ADDRESS : VARFIND.TY;
    const std::string refused = VALUE_REFUSAL(edit.TXT, type);
    if (!refused.empty()) {
        // The reason for the refusal appears in the title bar, and VFLAG 0 makes Apply do nothing
        // until an accepted text is typed.
        SetWindowTextA(box, refused.c_str());
        edit.VFLAG = 0;
    }
}

void Apply(HWND box) {
    if (edit.VFLAG == 0) return;
    uint32_t address = VARFIND.AD;
    int32_t type = VARFIND.TY;
    // The second field writes the pointed value at the end of the chain. The first field of a
    // pointer replaces the pointer itself, four bytes at its own address.
    if (edit.VFLAG == 2) {
        address = edit.ADR;
    } else if (VARFIND.PT != 0) {
        type = TYPE_POINTER;
    }
    const std::vector<uint8_t> bytes = EDIT_BYTES(type, edit.TXT);
    if (DebuggeeMemory* memory = DBGMEM()) memory->write(address, bytes.data(), bytes.size());
    // The cache must go after the write and before the views are redrawn, or they would show the
    // old value.
    MEMCACHE_DROP();
    VAR_SH();
    DUMP_SH();
    EndDialog(box, 1);
}

void PointedDump(HWND box) {
    bool descriptor = false;
    const int32_t lvtyp = DUMP_TYPEOF(VARFIND.TY, 0, VARFIND.TY == TYPE_ADDRESS, descriptor);
    uint32_t address = edit.ADR;
    // With a descriptor the final address does not hold the data yet; the data's address is read
    // from its first four bytes.
    if (descriptor) MEMCACHE_READ(address, &address, 4);
    DUMP_AT(address, VARFIND.TY == TYPE_ADDRESS ? TYPE_ADDRESS : lvtyp);
    EndDialog(box, 0);
}

}  // namespace

INT_PTR CALLBACK EDIT_BOX(HWND box, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Create(box);
            // FALSE leaves the focus on the first field, where Create has set it with the whole
            // text selected.
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case ID_EDIT1:
                case ID_EDIT2:
                    if (HIWORD(wparam) == EN_CHANGE) Typed(box, LOWORD(wparam));
                    return TRUE;
                // Identifiers 1 and 2 equal IDOK and IDCANCEL, so Enter in a field arrives here
                // and Escape at ID_CANCEL.
                case ID_APPLY:
                    Apply(box);
                    return TRUE;
                case ID_PTRDUMP:
                    PointedDump(box);
                    return TRUE;
                case ID_CANCEL:
                    EndDialog(box, 0);
                    return TRUE;
                default:
                    return FALSE;
            }
        case WM_CLOSE:
            EndDialog(box, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

void EDIT_OPEN(HWND owner) {
    const int32_t ty = VARFIND.TY;
    // A pointer passes both tests whatever it points to, since its own address can be edited as a
    // number.
    if (VARFIND.PT == 0 && IsText(ty)) {
        UI_MESSAGE("Edit variable error", "Select only a numeric variable\rFor string use change with dump");
        DUMP_VARFIND(0);
        return;
    }
    if (VARFIND.PT == 0 && ty > 17 && !IsEnum(ty)) {
        UI_MESSAGE("Edit variable error", "Select only a numeric variable");
        return;
    }
    UI_MDIALOG(EDIT_BOX, "Edit var value (Be carefull)", owner, 283, 25, 350, 50);
}

}  // namespace sextant
